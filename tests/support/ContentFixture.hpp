#pragma once
// A fresh game for each test of the real content: every scene and template registered once,
// the runtime reset, an empty in-memory store, the level table and input state cleared.
#include <gtest/gtest.h>

#include "game/content/Content.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace testsupport {

template <class Base = ::testing::Test>
class ContentFixture : public Base {
  protected:
    static void SetUpTestSuite() {
        content::RegisterAll();
        input::Input::Initialize();
    }
    static void TearDownTestSuite() { input::Input::Shutdown(); }
    void SetUp() override {
        engine::Runtime::Reset();
        prefs::PlayerPrefs::UseInMemory();
        prefs::PlayerPrefs::DeleteAll();
        KL_LevelDef::Unload();
        input::Input::ResetState();
    }
    void TearDown() override {
        input::Input::ResetState();
        engine::Runtime::Reset();
    }
};

}  // namespace testsupport

#pragma once
// A fresh game for each test of the real content: every scene and template registered once,
// the runtime reset, an empty in-memory store, the level table and input state cleared.
#include <gtest/gtest.h>

#include "game/content/Content.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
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

    // "Race Day" past the tutorial with catalogue car `car` selected, after `frames` frames of
    // 1/60 s; with `emptyRoad` the traffic pool is gone. The player's race record, or null.
    static KL_PlayerHandler* StartRaceDay(int car, int frames = 1, bool emptyRoad = false) {
        prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
        prefs::PlayerPrefs::SetInt("SelectedPlayerCarIndex", car);
        engine::SceneManager::LoadScene("Race Day");
        engine::Runtime::RunFrames(frames, 1.0 / 60);
        if (emptyRoad)
            if (auto* pool = KL_TrafficPooling::Instance()) engine::Destroy(pool->gameObject());
        auto* race = KL_GamePlayHandler::Instance();
        return race ? race->player.Get() : nullptr;
    }
};

}  // namespace testsupport

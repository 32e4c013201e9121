#pragma once
// The race HUD as the race scenes build it, on a headless 1280x720 canvas, over the small race
// test scene (controller, spawn point, test player car).
#include <gtest/gtest.h>

#include "game/content/RaceInterface.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race_ui/KL_UIGameplayPanel.hpp"
#include "game/race_ui/KL_UISpeedometer.hpp"
#include "platform/ui/UIToolkit.hpp"
#include "tests/support/RaceTestScene.hpp"

namespace hud_test {

class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        race_test::FreshState();
        ui::UI::Initialize(nullptr, nullptr);
        ui::UI::SetScreenSize(1280, 720);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        ui::UI::Shutdown();
        KL_LevelDef::Unload();
    }

    // The race scene with the real HUD; the car is spawned at the first frame.
    void Build() {
        scene = race_test::Build();
        engine::ConstructionScope scope;
        auto* canvas = ui::CreateUIObject("Race Canvas")->gameObject();
        canvas->AddComponent<ui::Canvas>();
        content::BuildRaceHud(*scene.gph, *canvas);
        hud = canvas->GetComponentInChildren<KL_UIGameplayPanel>();
    }
    void Spawn() {
        ASSERT_NE(hud, nullptr);
        engine::Runtime::Frame(race_test::kFrame);
        ASSERT_NE(player(), nullptr);
        ASSERT_EQ(hud->player.Get(), player());
    }
    KL_PlayerHandler* player() const { return scene.player(); }

    race_test::Scene scene;
    KL_UIGameplayPanel* hud = nullptr;
};

}  // namespace hud_test

// The race screen at the window sizes players use: the HUD's panels, the dial with its numbers,
// the pause button and the on-screen controls all lie on the screen and never overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/ContentFixture.hpp"
#include "tests/support/WindowSizes.hpp"

using engine::Runtime;

namespace {

// Loads the day race and inspects its HUD through the live UI objects, which Find looks up by
// name. The layout test runs once per window size: it collects the screen rectangle of each listed
// element, then checks the rectangles against the window and pair by pair against each other.
// RaceScreen keeps to one size and checks how the controls answer to held keys and to the end of
// the race. Both set the screen size before loading the scene.
class HudLayout : public testsupport::ContentFixture<::testing::TestWithParam<testsupport::WindowSize>> {};

// Returns the first match, so an element needs a unique name to be found reliably. The result is
// null when nothing matches, which the layout test reports with the missing name.
engine::GameObject* Find(const std::string& name) {
    for (auto* rt : engine::Runtime::FindObjectsOfType<ui::RectTransform>(true))
        if (rt->gameObject()->name == name) return rt->gameObject();
    return nullptr;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
// ending at x = 100 and b starting there, 100 < 100 is false.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_P(HudLayout, PanelsAndControlsLieOnScreenWithoutOverlapping) {
    const auto [w, h] = GetParam();
    ui::UI::SetScreenSize(w, h);
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    engine::SceneManager::LoadScene("Race Day");
    Runtime::RunFrames(3);
    // Layout is brought up to date here because the rectangles are read below without another
    // frame in between.
    ui::UI::ForceUpdateCanvases();
    std::vector<std::string> names = {
        "Score Panel",   "Level Info",    "Damage Bar",  "Distance Panel",  "Time Panel",  "PauseButton",
        "Distance Bar",  "Finish Marker", "Speedometer", "LeftButton",      "RightButton", "HornButton",
        "Steering Type", "GasButton",     "BrakeButton", "HandbrakeButton", "NitroButton", "NitroBar"};
    for (int i = 0; i < 11; ++i) names.push_back("Dial Number " + std::to_string(i));
    struct Item {
        std::string name;
        ui::Rect rect;
    };
    std::vector<Item> items;
    for (const auto& n : names) {
        auto* go = Find(n);
        ASSERT_NE(go, nullptr) << n;
        // A hidden element could still have a fitting rectangle, so each one must be active before
        // it is measured.
        ASSERT_TRUE(go->activeInHierarchy()) << n << " at " << w << "x" << h;
        items.push_back({n, go->GetComponent<ui::RectTransform>()->screenRect()});
    }
    for (const auto& it : items) {
        const ui::Rect& r = it.rect;
        // Half a pixel of slack absorbs rounding: in a window 1280 wide, a right edge at 1280.4
        // passes and one at 1280.6 fails.
        EXPECT_GE(r.xMin(), -0.5f) << it.name << " at " << w << "x" << h;
        EXPECT_GE(r.yMin(), -0.5f) << it.name << " at " << w << "x" << h;
        EXPECT_LE(r.xMax(), w + 0.5f) << it.name << " at " << w << "x" << h;
        EXPECT_LE(r.yMax(), h + 0.5f) << it.name << " at " << w << "x" << h;
    }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            // Searching with rfind from position 0 is a starts-with test. It relies on
            // "Speedometer" standing before the dial numbers in the list, since i is always below
            // j. The numbers are still checked against each other and the remaining elements.
            const bool dial = items[i].name == "Speedometer" && items[j].name.rfind("Dial Number", 0) == 0;
            if (dial) continue;  // the numbers ride the dial's own rim
            EXPECT_FALSE(Overlap(items[i].rect, items[j].rect))
                << items[i].name << " and " << items[j].name << " at " << w << "x" << h;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudLayout, testsupport::WindowSizes(), testsupport::WindowSizeName);

}  // namespace

namespace {

class RaceScreen : public testsupport::ContentFixture<> {};

TEST_F(RaceScreen, ControlsLightWhileTheirKeysAreHeldAndPauseGoesAtTheEnd) {
    ui::UI::SetScreenSize(1280, 720);
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    engine::SceneManager::LoadScene("Race Day");
    for (int i = 0;
         i < 600 && !(KL_GamePlayHandler::Instance() && KL_GamePlayHandler::Instance()->gameStarted); ++i)
        Runtime::RunFrames(1);
    auto* gas = Find("GasButton")->GetComponent<ui::Image>();
    auto* left = Find("LeftButton")->GetComponent<ui::Image>();
    // Read before any key is injected, as this is the reference for both the lit and the released
    // state.
    const engine::Color idle = gas->color;
    input::Input::InjectKey("Up", true);
    input::Input::InjectKey("Left", true);
    Runtime::RunFrames(2);
    EXPECT_NE(gas->color, idle) << "the gas pedal lights while Up is held";
    EXPECT_NE(left->color, idle);
    EXPECT_LT(idle.a, 0.4f) << "idle controls are see-through";
    input::Input::InjectKey("Up", false);
    input::Input::InjectKey("Left", false);
    Runtime::RunFrames(2);
    EXPECT_EQ(gas->color, idle);

    engine::GameObject* pause = Find("PauseButton");
    ASSERT_TRUE(pause->activeSelf());
    // The race is ended by a direct call, so the check does not depend on how the car is driven.
    KL_GamePlayHandler::Instance()->player->Lose();
    Runtime::RunFrames(2);
    EXPECT_FALSE(pause->activeSelf()) << "the results panel has the screen";
}

}  // namespace

// The race scene's own controls and results panel, through the real content: the on-screen
// buttons drive the car package's record, the horn holds the high beams, the nitro button spends
// a charge on a boosting car, and the results panel's buttons revive, restart or leave.
#include "game/content/Content.hpp"
#include "game/data/KL_API.hpp"
#include "game/race_ui/KL_UIGameOverPanel.hpp"
#include "game/race_ui/KL_UIHorn.hpp"
#include "game/race_ui/VehicleTouchControls.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UI.hpp"
#include "platform/vehicle/CarController.hpp"
#include "tests/game/race_ui/controls_support.hpp"
#include "tests/support/ContentFixture.hpp"
#include "tests/support/ReadyAds.hpp"

using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

class RaceScene : public testsupport::ContentFixture<race_ui_test::Fixture> {
  protected:
    void SetUp() override {
        ContentFixture::SetUp();
        services::AdMediation::Reset();
        PlayerPrefs::SetInt("is.tutorial.level", 1);
    }
    void TearDown() override {
        // The input state is static, and a test may end with input still applied, such as the 0.5
        // tilt of the first test. Without this reset it would carry over into the next one.
        input::Input::ResetState();
        race_ui_test::Fixture::TearDown();
    }
    // The scene reads the store and the charges as it starts, so tests set up what they need
    // before they call this.
    static void Load() {
        engine::SceneManager::LoadScene("Race Day");
        Frames(2);
    }
    // Needs a loaded scene, since it reads the race handler's instance. It gives up after 600
    // frames, 10 s of race time, so a race that never starts cannot hang the test.
    static void RunUntilStarted() {
        for (int i = 0; i < 600 && !KL_GamePlayHandler::Instance()->gameStarted; ++i) Frames(1);
    }
    // A finger on the named object's middle, through the UI's pointer events.
    static engine::Vector2 Middle(const char* name) {
        // The layout is brought up to date first, so the rectangle read below is the one the
        // pointer events will hit.
        ui::UI::ForceUpdateCanvases();
        auto* go = Runtime::Find(name);
        EXPECT_NE(go, nullptr) << name;
        auto r = go->GetComponent<ui::RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

// The record is refreshed once per frame, which is why a frame follows each press. Letting go of
// the gas and pressing left share one frame, and the record must then show both: throttle 0 and
// steer -1.
TEST_F(RaceScene, TouchButtonsDriveTheCarPackagesRecord) {
    Load();
    ASSERT_TRUE(vehicle::Vehicles::mobileControllerEnabled);
    auto gas = Middle("GasButton");
    ui::UI::PointerDown(gas.x, gas.y);
    Frames(1);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.throttle, 1);
    ui::UI::PointerUp(gas.x, gas.y);
    auto left = Middle("LeftButton");
    ui::UI::PointerDown(left.x, left.y);
    Frames(1);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.throttle, 0);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.steer, -1);
    ui::UI::PointerUp(left.x, left.y);
    // Tilt hides the steering buttons and steers by the tilt axis.
    ASSERT_TRUE(ui::UI::ClickObject("TiltButton"));
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", -1), 1);
    // The lookup found this button before the tilt was chosen, so getting null now means it has
    // been hidden.
    EXPECT_EQ(Runtime::Find("LeftButton"), nullptr);
    input::Input::InjectTilt(0.5f);
    Frames(1);
    EXPECT_NEAR(vehicle::Vehicles::mobileInputs.steer, 0.5f, 1e-4);
}

// The button is let go and the beams checked off before the key is tried, so the second lighting
// can come from the key alone.
TEST_F(RaceScene, HornButtonAndKeyHoldTheHighBeams) {
    Load();
    auto* car = vehicle::Vehicles::activePlayerVehicle();
    ASSERT_NE(car, nullptr);
    auto horn = Middle("HornButton");
    ui::UI::PointerDown(horn.x, horn.y);
    Frames(2);
    EXPECT_TRUE(car->highBeamHeadLightsOn);
    ui::UI::PointerUp(horn.x, horn.y);
    Frames(2);
    EXPECT_FALSE(car->highBeamHeadLightsOn);
    input::Input::InjectKey("H", true);
    Frames(3);
    EXPECT_TRUE(car->highBeamHeadLightsOn);
    input::Input::InjectKey("H", false);
    Frames(2);
    EXPECT_FALSE(car->highBeamHeadLightsOn);
}

TEST_F(RaceScene, NitroButtonSpendsAChargeAndTheCarBoosts) {
    KL_API::AddNOS(1);
    Load();
    RunUntilStarted();
    auto* car = vehicle::Vehicles::activePlayerVehicle();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->useNOS);
    ASSERT_TRUE(ui::UI::ClickObject("NitroButton"));
    EXPECT_EQ(KL_API::GetNOSCount(), 0);
    // One second of frames is well inside the burst, so the boost must still be on and the car
    // must have had time to gain speed.
    Frames(60);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.boost, 1);
    EXPECT_TRUE(car->boosting);
    EXPECT_GT(car->speed, 20);  // full throttle without a pedal
}

// One press before the start and one after it, each released again. The first must leave both
// charges, and the second must cost exactly one even though the key is down for two frames.
TEST_F(RaceScene, NitroKeyTapsTheButtonOnlyWhileTheRaceRuns) {
    KL_API::AddNOS(2);
    Load();
    Frames(1);
    input::Input::InjectKey("Left Shift", true);
    Frames(2);
    input::Input::InjectKey("Left Shift", false);
    Frames(2);
    EXPECT_EQ(KL_API::GetNOSCount(), 2);  // still counting down
    RunUntilStarted();
    input::Input::InjectKey("Left Shift", true);
    Frames(2);
    input::Input::InjectKey("Left Shift", false);
    Frames(2);
    EXPECT_EQ(KL_API::GetNOSCount(), 1);
}

TEST_F(RaceScene, NitroKeyWithoutChargesAsksForNoVideoAndTheAdButtonDoes) {
    // A video is ready from the start. Without that, the check that the key shows none would pass
    // for the wrong reason.
    testsupport::StartAds(testsupport::ReadyAdSettings(), 0);
    Load();
    RunUntilStarted();
    auto* car = vehicle::Vehicles::activePlayerVehicle();
    ASSERT_NE(car, nullptr);
    input::Input::InjectKey("Left Shift", true);
    // The key is held for half a second, so a repeat on a later frame would be noticed as well as
    // one on the first press.
    Frames(30);
    EXPECT_FALSE(services::AdMediation::IsShowingVideo());
    EXPECT_FALSE(car->boosting) << "the key gives no boost without a charge";
    input::Input::InjectKey("Left Shift", false);
    Frames(2);
    ASSERT_TRUE(ui::UI::ClickObject("NitroAdButton"));
    EXPECT_TRUE(services::AdMediation::IsShowingVideo());
}

TEST_F(RaceScene, LossViewRevivesAndPlayAgainLeadsOn) {
    Load();
    RunUntilStarted();
    auto* gph = KL_GamePlayHandler::Instance();
    // The time is set to zero before the loss because the panel picks its text from the reason for
    // losing.
    gph->player->timeLeft = 0;
    gph->player->Lose();
    Frames(1);
    auto* panel = engine::FindObjectOfType<KL_UIGameOverPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->loseContent->activeSelf());
    EXPECT_EQ(panel->LoseText->text, "OUT OF TIME!");
    EXPECT_EQ(panel->playAgainText->text, "Menu");  // car 0 is not owned here
    // From here a reward is granted at once, so the revive is complete when the click returns and
    // can be checked without a frame.
    FreeAds();
    ASSERT_TRUE(ui::UI::ClickObject("ReviveButton"));
    EXPECT_FALSE(panel->loseContent->activeSelf());
    EXPECT_FALSE(gph->player->crashed);
    // The revive closed the loss view, so a second loss is needed to bring its restart button
    // back.
    gph->player->Lose();
    Frames(1);
    ASSERT_TRUE(ui::UI::ClickObject("RestartButton"));
    Frames(30);
    EXPECT_EQ(engine::SceneManager::activeName(), "Main Menu");
}

// Car 0 is unlocked here, unlike in the loss test, and the button leads on to another race instead
// of the menu.
TEST_F(RaceScene, WinViewCountsTheCoinsAndTheMultiplierPays) {
    KL_API::UnlockVehice(0);
    Load();
    RunUntilStarted();
    auto* gph = KL_GamePlayHandler::Instance();
    // Reaching the target distance wins the race. The win view takes some frames to open, so the
    // loop waits for it, for at most 120 frames or 2 s.
    gph->player->distance = gph->player->targetDistance;
    for (int i = 0; i < 120 && !engine::FindObjectOfType<KL_UIGameOverPanel>()->winContent->activeSelf(); ++i)
        Frames(1);
    auto* panel = engine::FindObjectOfType<KL_UIGameOverPanel>();
    ASSERT_TRUE(panel->winContent->activeSelf());
    // With a price of zero, the label and currency checks below would hold even if nothing were
    // counted or paid.
    ASSERT_GT(panel->totalPrice, 0);
    Frames(4 * 60);
    EXPECT_EQ(panel->totalMoney->text, std::to_string(panel->totalPrice));
    EXPECT_TRUE(panel->nextButton->activeSelf());
    FreeAds();
    // Taken just before the click, so the difference holds the multiplier's payment alone. With a
    // price of 300, the currency rises by another 300 and the label counts on to 600.
    const int before = KL_API::GetCurrency();
    ASSERT_TRUE(ui::UI::ClickObject("DoubleCoinsButton"));
    EXPECT_EQ(KL_API::GetCurrency() - before, panel->totalPrice);
    Frames(5 * 60);
    EXPECT_EQ(panel->totalMoney->text, std::to_string(2 * panel->totalPrice));
    ASSERT_TRUE(ui::UI::ClickObject("NextButton"));
    Frames(2);
    EXPECT_EQ(engine::SceneManager::activeName(), "Race Day");
    // The scene's name is the same as before, so the race being unstarted again is what shows that
    // it was loaded anew.
    EXPECT_FALSE(KL_GamePlayHandler::Instance()->gameStarted);
}

}  // namespace

// The nitro: charges, bursts against the brake, the bar, the video offer, the hand hint and the
// menu's offer; the horn and the steering-type buttons.
#include "game/data/KL_API.hpp"
#include "game/race_ui/KL_NitrosButtonHandler.hpp"
#include "game/race_ui/KL_UIController_Type.hpp"
#include "game/race_ui/KL_UIHorn.hpp"
#include "game/race_ui/VehicleTouchControls.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/race_ui/controls_support.hpp"

using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

// The pointers don't own anything: the objects belong to the runtime, so they must not be used
// after a test destroys the controls. The hand stays null when the controls are built without one.
struct Controls {
    VehicleTouchControls* tc = nullptr;
    KL_NitrosButtonHandler* nitro = nullptr;
    VehicleTouchButton* gas = nullptr;
    VehicleTouchButton* brake = nullptr;
    ui::Image* fill = nullptr;
    engine::GameObject* effect = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* hand = nullptr;
    ui::Text* count = nullptr;
};

engine::GameObject* Child(engine::GameObject* parent, const char* name, bool active = true) {
    auto* go = engine::CreateGameObject(name, &parent->transform());
    go->SetActive(active);
    return go;
}

// Every reference is assigned while the construction scope is alive, and the scope closes on
// return. The caller then runs one frame before tapping. The second flag picks between the in-race
// button and the menu's offer, which share the same component.
Controls BuildControls(bool withHand = true, bool inGamePlay = true) {
    Controls c;
    engine::ConstructionScope scope;
    auto* root = engine::CreateGameObject("Touch Controls");
    c.tc = root->AddComponent<VehicleTouchControls>();
    c.gas = Child(root, "Gas")->AddComponent<VehicleTouchButton>();
    c.brake = Child(root, "Brake")->AddComponent<VehicleTouchButton>();
    c.tc->gasButton = c.gas;
    c.tc->brakeButton = c.brake;
    auto* nitroGo = Child(root, "Nitro");
    c.nitro = nitroGo->AddComponent<KL_NitrosButtonHandler>();
    c.nitro->IsInGamePlay = inGamePlay;
    c.effect = Child(nitroGo, "Effect", false);
    c.icon = Child(nitroGo, "Icon");
    c.nitro->NOSEffect = c.effect;
    c.nitro->WatchAdIcon = c.icon;
    if (withHand) {
        c.hand = Child(nitroGo, "Hand", false);
        c.nitro->hand = c.hand;
    }
    c.count = Child(nitroGo, "Count")->AddComponent<ui::Text>();
    c.nitro->CurrentNitrosAmount = c.count;
    c.tc->NOSButton = c.nitro;
    c.fill = Child(root, "Fill")->AddComponent<ui::Image>();
    c.tc->NosFill = c.fill;
    // Races show the nitro button only for a car with nitro; these have it on.
    c.tc->canUseNos = true;
    return c;
}

class Nitro : public race_ui_test::Fixture {};

// A burst lasts 5 s. The tap spends its charge and lights the effect at once, but the boost
// reaches the car's record on the next frame. The second tap comes while the boost input is 1, so
// the count stays at 1.
TEST_F(Nitro, TapStartsABurstAndASecondTapIsIgnoredUntilItEnds) {
    KL_API::AddNOS(2);
    auto c = BuildControls();
    Frames(1);  // the first frame clears the initial boost
    EXPECT_EQ(c.count->text, "2");
    EXPECT_FALSE(c.icon->activeSelf());
    EXPECT_EQ(c.tc->boostInput, 0);
    c.tc->NOSClick();
    EXPECT_EQ(KL_API::GetNOSCount(), 1);
    EXPECT_EQ(c.count->text, "1");
    EXPECT_TRUE(c.effect->activeSelf());
    Frames(1);
    EXPECT_EQ(c.tc->boostInput, 1);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.boost, 1);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.throttle, 1);  // forced with the gas released
    c.tc->NOSClick();
    EXPECT_EQ(KL_API::GetNOSCount(), 1);
    Frames(150);  // 2.5 s more
    // 151 frames have run since the tap, about 2.52 s, so 2.48 of 5 s are left and the bar stands
    // near 0.497.
    EXPECT_NEAR(c.fill->fillAmount(), 0.5f, 0.02f);
    // This makes 303 frames, 5.05 s in total, just past the end of the burst. The bar jumps back
    // to full, and the forced throttle drops because no pedal is held.
    Frames(152);
    EXPECT_FALSE(c.effect->activeSelf());
    EXPECT_EQ(c.tc->boostInput, 0);
    EXPECT_EQ(c.fill->fillAmount(), 1);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.throttle, 0);
}

// What blocks a second tap is the boost being on, not the timer running. While the brake holds the
// boost back, another tap is accepted: the count goes from 3 to 2 to 1 and the timer returns to 5
// s.
TEST_F(Nitro, BrakeHeldDelaysTheBoostAndAnotherTapSpendsAnotherCharge) {
    KL_API::AddNOS(3);
    auto c = BuildControls();
    Frames(1);
    c.brake->Press(true);
    c.tc->NOSClick();
    Frames(30);
    EXPECT_EQ(c.tc->boostInput, 0);
    EXPECT_EQ(c.tc->throttleInput, 0);
    // The timer runs down even while the brake keeps the boost off: 30 frames take 0.5 s from 5,
    // leaving about 4.5.
    EXPECT_LT(c.tc->currentNosTimer, 4.6f);
    c.tc->NOSClick();  // not boosting yet: a new burst, a new charge
    EXPECT_EQ(KL_API::GetNOSCount(), 1);
    EXPECT_EQ(c.tc->currentNosTimer, 5);
    c.brake->Press(false);
    Frames(1);
    EXPECT_EQ(c.tc->boostInput, 1);
    EXPECT_EQ(c.tc->throttleInput, 1);
}

// The brake matters differently once the boost has begun: it can no longer stop the boost and
// merely takes away the forced throttle. The burst still ends on time, as 320 frames are about
// 5.33 s.
TEST_F(Nitro, BrakingDuringABoostDropsTheForcedThrottleButKeepsTheBoost) {
    KL_API::AddNOS(1);
    auto c = BuildControls();
    Frames(1);
    c.tc->NOSClick();
    Frames(10);
    c.brake->Press(true);
    Frames(10);
    EXPECT_EQ(c.tc->boostInput, 1);
    EXPECT_EQ(c.tc->throttleInput, 0);
    EXPECT_EQ(c.tc->brakeInput, 1);
    Frames(300);
    EXPECT_EQ(c.tc->boostInput, 0);
}

TEST_F(Nitro, ControlsThatGoAwayLetGoOfTheCar) {
    KL_API::AddNOS(1);
    auto c = BuildControls();
    Frames(1);
    c.tc->NOSClick();
    Frames(2);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.throttle, 1);
    // No frame runs between the switch-off and the checks, so the controls have to clear the
    // record as they are disabled. The record is static and would otherwise keep the last throttle
    // and boost after the buttons are gone.
    c.tc->gameObject()->SetActive(false);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.throttle, 0);
    EXPECT_EQ(vehicle::Vehicles::mobileInputs.boost, 0);
}

// The controls start with the boost input on, and it is cleared in the first frame. Until then a
// tap is treated like one during a burst: no charge is spent and the timer stays at 0. This is why
// the other tests run a frame before they tap.
TEST_F(Nitro, ATapBeforeTheFirstFrameDoesNothing) {
    KL_API::AddNOS(1);
    auto c = BuildControls();
    c.tc->NOSClick();
    EXPECT_EQ(KL_API::GetNOSCount(), 1);
    EXPECT_EQ(c.tc->currentNosTimer, 0);
}

// A refused video must leave everything as it was, with the icon still offering. A watched one
// gives a charge and starts the burst without spending that charge, so the count ends at 1 while
// the timer is at 5.
TEST_F(Nitro, WithoutChargesAVideoGivesOneChargeAndABurst) {
    auto c = BuildControls();
    Frames(1);
    EXPECT_TRUE(c.icon->activeSelf());
    // The video has to be ready before the tap, and the answer is then held back so that the test
    // can give it by hand.
    AdReady();
    c.tc->NOSClick();
    auto answer = PendingAnswer();
    ASSERT_TRUE(answer);
    answer(false);
    EXPECT_EQ(KL_API::GetNOSCount(), 0);
    EXPECT_EQ(c.tc->currentNosTimer, 0);
    EXPECT_TRUE(c.icon->activeSelf());

    FreeAds();  // answers true at once
    c.tc->NOSClick();
    PendingAnswer()(true);  // and the service answers again: still one charge
    EXPECT_EQ(KL_API::GetNOSCount(), 1);
    EXPECT_EQ(c.count->text, "1");
    EXPECT_FALSE(c.icon->activeSelf());
    EXPECT_EQ(c.tc->currentNosTimer, 5);
    EXPECT_TRUE(c.effect->activeSelf());
}

TEST_F(Nitro, AVideoAnswerAfterTheControlsAreGoneChangesNothing) {
    auto c = BuildControls();
    Frames(1);
    AdReady();
    c.tc->NOSClick();
    // The answer is a copy, so it can still be called after the button that asked for it has been
    // destroyed. It must then neither touch the dead button nor add a charge.
    auto answer = PendingAnswer();
    engine::Destroy(c.tc->gameObject());
    Frames(1);
    answer(true);
    EXPECT_EQ(KL_API::GetNOSCount(), 0);
}

TEST_F(Nitro, CarWithoutNitroHidesTheButton) {
    auto c = BuildControls();
    c.tc->canUseNos = false;
    Frames(1);
    EXPECT_FALSE(c.nitro->gameObject()->activeSelf());
}

// The stored level index counts from zero, so 4 is the fifth level, and its neighbours 3 and 5
// check both sides. The hand is still hidden at 100 frames and out at 125, about 2.08 s after the
// start.
TEST_F(Nitro, HandShowsTwoSecondsAfterTheStartOnTheFifthLevelOnly) {
    for (int level : {3, 4, 5}) {
        SCOPED_TRACE(level);
        // The fixture gives a fresh state once per test, so each round asks for its own. The level
        // has to be stored after this and before the controls are built.
        race_test::FreshState();
        PlayerPrefs::SetInt("Level.Index", level);
        auto c = BuildControls();
        Frames(1);
        KL_GamePlayHandler::OnRaceStarted.Raise();
        Frames(100);  // 1.67 s
        EXPECT_FALSE(c.hand->activeSelf());
        Frames(25);
        EXPECT_EQ(c.hand->activeSelf(), level == 4);
        // The charge lets the tap start a real burst rather than ask for a video. The hand must go
        // within the tap itself, since no frame follows before the check.
        KL_API::AddNOS(1);
        Frames(1);
        c.tc->NOSClick();
        EXPECT_FALSE(c.hand->activeSelf());
    }
}

// The level is the one where the hand would show, and 200 frames, about 3.3 s, run well past its
// two seconds. Getting through them without a hand object is the whole check of the first half.
TEST_F(Nitro, NoHandObjectAndMenuButtonsNeverListen) {
    PlayerPrefs::SetInt("Level.Index", 4);
    auto c = BuildControls(false);
    Frames(1);
    KL_GamePlayHandler::OnRaceStarted.Raise();
    Frames(200);
    SUCCEED();
    auto menu = BuildControls(true, false);
    Frames(1);
    // Counted while both buttons exist. Had the menu button subscribed, destroying it would lower
    // the number. Destroying the race button does lower it by one, so that button listens even
    // without a hand.
    size_t listeners = KL_GamePlayHandler::OnRaceStarted.Count();
    engine::Destroy(menu.tc->gameObject());
    Frames(1);
    EXPECT_EQ(KL_GamePlayHandler::OnRaceStarted.Count(), listeners);  // the menu button never subscribed
    engine::Destroy(c.tc->gameObject());
    Frames(1);
    EXPECT_EQ(KL_GamePlayHandler::OnRaceStarted.Count(), listeners - 1);
}

// Unlike the race button, the menu's offer keeps its icon on while charges are left. The refused
// video leaves 5, and the watched one brings 7 although it is answered twice.
TEST_F(Nitro, MenuOfferAlwaysShowsTheIconAndGivesTwoChargesPerVideo) {
    KL_API::AddNOS(5);
    auto c = BuildControls(false, false);
    Frames(1);
    EXPECT_TRUE(c.icon->activeSelf());
    AdReady();
    c.nitro->WatchRVForNitros();
    PendingAnswer()(false);
    EXPECT_EQ(KL_API::GetNOSCount(), 5);
    FreeAds();
    c.nitro->WatchRVForNitros();
    PendingAnswer()(true);  // a second answer to the same video counts nothing
    EXPECT_EQ(KL_API::GetNOSCount(), 7);
    EXPECT_EQ(c.count->text, "7");
    EXPECT_TRUE(c.icon->activeSelf());
}

class Horn : public race_ui_test::Fixture {};

// The horn checks for the mobile controller when it becomes active, with no frame needed. The
// inner block ends the construction scope before the first check.
TEST_F(Horn, HidesItselfWithoutTheMobileController) {
    engine::GameObject* go;
    {
        engine::ConstructionScope scope;
        go = engine::CreateGameObject("Horn");
        go->AddComponent<KL_UIHorn>();
    }
    EXPECT_FALSE(go->activeSelf());
    vehicle::Vehicles::mobileControllerEnabled = true;
    go->SetActive(true);
    EXPECT_TRUE(go->activeSelf());
    vehicle::Vehicles::mobileControllerEnabled = false;
    // Clearing the flag does not hide a horn that is already on. It has to go off first, so that
    // the next activation is a real one and the check runs again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf());
    Frames(1);  // no car: nothing to do
}

class SteeringType : public race_ui_test::Fixture {
  protected:
    struct Pair {
        ui::Image* keypad;
        ui::Image* tilt;
    };
    // The starting colour is also the one expected on the button that is not chosen, so a
    // highlight and its removal can both be told apart.
    static constexpr engine::Color kGrey{0.3f, 0.3f, 0.3f, 1};
    Pair Build() {
        Pair p{};
        engine::ConstructionScope scope;
        auto* canvas = ui::CreateUIObject("Canvas");
        for (auto type : {KL_UIController_Type::ControllerType::keypad,
                          KL_UIController_Type::ControllerType::accelerometer}) {
            auto* rt = ui::CreateUIObject("Choice", canvas->gameObject());
            auto* img = rt->gameObject()->AddComponent<ui::Image>();
            img->color = kGrey;
            rt->gameObject()->AddComponent<ui::Button>();
            rt->gameObject()->AddComponent<KL_UIController_Type>()->_controllerType = type;
            (type == KL_UIController_Type::ControllerType::keypad ? p.keypad : p.tilt) = img;
        }
        return p;
    }
};

// With nothing stored, the buttons themselves write the default, 0 for the keypad. The fallback of
// -1 keeps a missing key from passing as that stored 0.
TEST_F(SteeringType, FirstRunStoresButtonsAndHighlightsThem) {
    auto p = Build();
    Frames(1);
    EXPECT_TRUE(PlayerPrefs::HasKey("ControllerType"));
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", -1), 0);
    EXPECT_EQ(p.keypad->color, KL_UIController_Type::kHighlight);
    EXPECT_EQ(p.tilt->color, kGrey);
}

// The checks follow the click with no frame between, so one click must store the choice, switch
// the package and recolour the other button as well as its own.
TEST_F(SteeringType, ClickingTiltStoresItSwitchesThePackageAndRecoloursBoth) {
    auto p = Build();
    Frames(1);
    p.tilt->GetComponent<KL_UIController_Type>()->OnClick();
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", -1), 1);
    EXPECT_EQ(vehicle::Vehicles::mobileController, vehicle::MobileControllerType::Tilt);
    EXPECT_EQ(p.tilt->color, KL_UIController_Type::kHighlight);
    EXPECT_EQ(p.keypad->color, kGrey);
    p.keypad->GetComponent<KL_UIController_Type>()->OnClick();
    EXPECT_EQ(vehicle::Vehicles::mobileController, vehicle::MobileControllerType::TouchButtons);
    EXPECT_EQ(p.keypad->color, KL_UIController_Type::kHighlight);
    EXPECT_EQ(p.tilt->color, kGrey);
}

// Neither button stands for the stored 2. It must not be replaced by the default, and no button
// may light up for it.
TEST_F(SteeringType, AWheelOrJoystickChoiceLeavesTheColours) {
    PlayerPrefs::SetInt("ControllerType", 2);
    auto p = Build();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", -1), 2);
    EXPECT_EQ(p.keypad->color, kGrey);
    EXPECT_EQ(p.tilt->color, kGrey);
}

}  // namespace

// The garage panel in the real menu scene: the key table of a fresh car, upgrade prices and their
// charges, shortages, the nitro button, wheel, siren, decal, paint and part buttons, missing
// managers, the stat bars and the showroom camera's controls.
#include <climits>
#include <cmath>
#include <vector>

#include "game/data/KL_API.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Wheels.hpp"
#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_ModHandler.hpp"
#include "game/garage/KL_UIModificationUpgrade.hpp"
#include "game/garage/KL_UIModificationWheel.hpp"
#include "game/garage/KL_UI_Color.hpp"
#include "game/garage/KL_UI_Neon.hpp"
#include "game/garage/KL_UI_SetDecal.hpp"
#include "game/garage/KL_UI_Siren.hpp"
#include "game/garage/KL_UI_Spoiler.hpp"
#include "game/garage/KL_VehicleUpgrade_Handling.hpp"
#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"
#include "game/garage/KL_VehicleUpgrade_Paint.hpp"
#include "game/garage/KL_VehicleUpgrade_SirenManager.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/widgets/KL_ShowroomCamera.hpp"
#include "game/widgets/KL_UIInfoDisplayer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UI.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/game/garage/garage_support.hpp"

using engine::Color;
using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

// Drives the garage through the same buttons a player presses. A test sets coins and prices, opens
// the panel, clicks, and then compares labels, the popup, the coin balance and the stored keys.
// The menu pointer and the key prefix are filled in by OpenGarage, so neither can be used before
// it.
class ModsPanel : public garage_test::Garage {
  protected:
    void SetUp() override {
        Garage::SetUp();
        // Written after the base set-up, so it holds whatever that does to the stored preferences.
        PlayerPrefs::SetInt("is.tutorial.level", 1);
    }
    void TearDown() override {
        // Tests change prices in the shared car catalogue. Dropping it here keeps those numbers
        // out of the next test.
        KL_PlayerCars::Unload();
        Garage::TearDown();
    }
    // Loads the menu, switches to the modification screen and gives it a frame to fill its labels.
    // The assert inside only leaves this function, not the calling test. Coins and stored levels
    // that the opening labels should reflect have to be set before the call.
    void OpenGarage() {
        engine::SceneManager::LoadScene("Main Menu");
        Frames(2);
        menu = KL_MainMenuHandler::Instance();
        ASSERT_NE(menu, nullptr);
        menu->EnableMenu(menu->modsSelectionMenu.Get());
        Frames(1);
        // Stored keys of a car begin with the name of its instantiated copy, such as
        // "Sedan(Clone)". This is the car shown at opening; it doesn't follow a later change of
        // car.
        root = menu->GetCurrentCarDetails().playerCar + "(Clone)";
    }
    static void Coins(int n) { PlayerPrefs::SetInt("Currency", n); }
    // An active object by name, or "name/child path" below it.
    static engine::GameObject* Object(const std::string& path) {
        // Without a slash, substr takes the whole text as the object's name. With one,
        // "UpgradeEngineButton/Price Badge" finds the button first and then the child below it.
        // The child's active state is tested separately, so a hidden badge counts as missing.
        const size_t slash = path.find('/');
        engine::GameObject* go = Runtime::Find(path.substr(0, slash));
        if (go && slash != std::string::npos) {
            engine::Transform* t = go->transform().Find(path.substr(slash + 1));
            go = t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
        }
        return go;
    }
    template <class T>
    static T* Find(const std::string& path) {
        // A missing object is recorded as a failure with its path, and the caller gets null. An
        // object that exists but lacks the component also gives null, without a failure of its
        // own.
        auto* go = Object(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A click, then time for the delayed refresh.
    static void Click(const std::string& name) {
        EXPECT_TRUE(ui::UI::ClickObject(name)) << name;
        Frames(2);
    }
    static std::string Text(const std::string& name) {
        auto* t = Find<ui::Text>(name);
        return t ? t->text : "(none)";
    }
    // Gives the text only while the popup is open, otherwise an empty string, so text left over
    // from a closed popup can't satisfy a test.
    static std::string Popup() {
        auto* info = KL_UIInfoDisplayer::Instance();
        return info && info->notEnoughMoney && info->notEnoughMoney->activeSelf()
                   ? info->notEnoughMoneyDescText->text
                   : std::string();
    }
    // Counts the audio sources below a button, inactive ones included; a purchase leaves one
    // there. A missing or inactive button gives -1 and not 0, so a test that expects silence can't
    // pass because the button is gone.
    static int Sounds(const std::string& buttonName) {
        auto* go = Runtime::Find(buttonName);
        return go ? static_cast<int>(go->GetComponentsInChildren<audio::AudioSource>(true).size()) : -1;
    }
    // The class name becomes part of the button's name: "Paint" clicks ModsPaintButton.
    void ShowClass(const std::string& cls) { Click("Mods" + cls + "Button"); }

    KL_MainMenuHandler* menu = nullptr;
    std::string root;
};

TEST_F(ModsPanel, AFreshCarStoresOnlyItsColourWhenTheMenuStarts) {
    OpenGarage();
    const Color def = KL_KorvelProperties::Instance()->_defaultBodyColor;
    // Opening the menu stores the colour for every car in the catalogue, also for those that
    // haven't been shown yet.
    for (const auto& car : KL_PlayerCars::Instance()->cars) {
        const std::string r = car.playerCar + "(Clone)";
        SCOPED_TRACE(r);
        EXPECT_EQ(vehicle::Vehicles::GetColor(r + "BodyColor", Color::White()), def);
        // The bought mark has the colour's text in its key, so each colour of each car is bought
        // separately.
        EXPECT_EQ(PlayerPrefs::GetInt(r + "BodyColor" + garage::ColorText(def), 0), 1);
        // None of these keys may exist on a fresh car: absent, and not stored as zero, is what the
        // menu has to leave.
        for (const char* k :
             {"EngineLevel", "BrakeLevel", "HandlingLevel", "SpeedLevel", "Wheel", "SelectedNeon",
              "SelectedSiren", "Spoiler", "Decal Stripes", "Decal Sides", "Decal Roundel"})
            EXPECT_FALSE(PlayerPrefs::HasKey(r + k)) << k;
    }
    // The default colour's button shows as bought, the others with their price.
    ShowClass("Paint");
    // A buy button that can't be found among the active objects means the item is bought.
    EXPECT_FALSE(Runtime::Find("PaintSunburstBuyButton"));
    EXPECT_TRUE(Runtime::Find("PaintRedBuyButton"));
    EXPECT_EQ(Text("PaintRedBuyButton/Text"), "1000");
}

TEST_F(ModsPanel, UpgradePricesRiseLevelByLevelAndEndInUpgraded) {
    auto& car = KL_PlayerCars::Instance()->cars[0];
    // Fixed numbers keep the test independent of the catalogue. The price is 500 + level * 250,
    // which runs from 500 at level 0 to 1500 at level 4.
    car.upgradeBasePrice = 500;
    car.upgradeJumps = 250;
    PlayerPrefs::SetInt("SelectedPlayerCarIndex", 0);
    Coins(100000);
    OpenGarage();
    auto* up = Find<KL_UIModificationUpgrade>("UpgradeEngineButton");
    int coins = KL_API::GetCurrency();
    // The label is read before each press, so the amount taken is compared with what the player
    // was shown. The five levels cost 5000 together.
    for (int price : {500, 750, 1000, 1250, 1500}) {
        EXPECT_EQ(Text("UpgradeEngineButton/Price"), std::to_string(price));
        Click("UpgradeEngineButton");
        coins -= price;
        EXPECT_EQ(KL_API::GetCurrency(), coins);
    }
    EXPECT_EQ(PlayerPrefs::GetInt(root + "EngineLevel", 0), 5);
    EXPECT_EQ(Text("UpgradeEngineButton/Price"), "UPGRADED");
    EXPECT_FALSE(Object("UpgradeEngineButton/Price Badge"));
    EXPECT_TRUE(up->fullyUpgraded);
    EXPECT_EQ(Text("Engine Upgrade/Level"), "5");
    // A fully upgraded press charges nothing and refreshes after the physics step.
    Click("UpgradeEngineButton");
    EXPECT_EQ(KL_API::GetCurrency(), coins);
    EXPECT_EQ(Text("UpgradeEngineButton/Price"), "UPGRADED");
    // Reopened, the other buttons price from their own levels.
    menu->EnableMenu(menu->carSelectionMenu.Get());
    menu->EnableMenu(menu->modsSelectionMenu.Get());
    Frames(1);
    // The brake is still at level 0 and asks the base price, although the engine beside it is at
    // its top level.
    EXPECT_EQ(Text("UpgradeBrakeButton/Price"), "500");
    EXPECT_EQ(Text("UpgradeEngineButton/Price"), "UPGRADED");
}

TEST_F(ModsPanel, AShortageShowsThePopupAndChargesNothing) {
    auto& car = KL_PlayerCars::Instance()->cars[0];
    car.upgradeBasePrice = 500;
    car.upgradeJumps = 250;
    Coins(300);
    OpenGarage();
    Click("UpgradeSpeedButton");
    // The price is 500 and 300 coins are there, so 200 are short.
    EXPECT_EQ(Popup(), "You have to earn 200 more coins to purchase this upgrade");
    EXPECT_EQ(KL_API::GetCurrency(), 300);
    EXPECT_FALSE(PlayerPrefs::HasKey(root + "SpeedLevel"));
    // Exactly the price is enough.
    Coins(500);
    Click("UpgradeSpeedButton");
    EXPECT_EQ(KL_API::GetCurrency(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(root + "SpeedLevel", 0), 1);
    EXPECT_EQ(Text("UpgradeSpeedButton/Price"), "750");

    // The shortage texts of the item buttons.
    Coins(100);
    const std::pair<const char*, const char*> items[] = {
        {"Paint", "PaintRedBuyButton"},       {"Wheels", "WheelSportBuyButton"},
        {"Decals", "DecalGoldLeafBuyButton"}, {"Neon", "NeonBlueBuyButton"},
        {"Siren", "SirenPoliceBuyButton"},    {"Spoiler", "SpoilerWingBuyButton"}};
    const char* endings[] = {"paint", "wheel", "decal", "neon", "siren", "spoiler"};
    // The order matches the two lists above it. The wheel's price comes from the catalogue, where
    // the sport wheel is entry 1.
    const int prices[] = {1000, KL_Wheels::Instance()->wheels[1].price, 800, 2000, 3500, 2500};
    for (int i = 0; i < 6; ++i) {
        ShowClass(items[i].first);
        Click(items[i].second);
        // With 100 coins, paint at 1000 asks for 900 more. Each text ends in its own item word, so
        // a popup left from the previous button doesn't match.
        EXPECT_EQ(Popup(), "You have to earn " + std::to_string(prices[i] - 100) +
                               " more coins to purchase this " + endings[i]);
        EXPECT_EQ(KL_API::GetCurrency(), 100);
        EXPECT_EQ(Sounds(items[i].second), 0) << "no purchase sound";
    }
}

TEST_F(ModsPanel, StoredCoinsAtTheIntegerEndsNeverOverflowAShortage) {
    auto& car = KL_PlayerCars::Instance()->cars[0];
    car.upgradeBasePrice = 500;
    const std::string max = std::to_string(INT_MAX);
    struct Case {
        const char* cls;
        const char* button;
        const char* ending;
    } cases[] = {{"Upgrades", "UpgradeSpeedButton", "upgrade"}, {"Paint", "PaintRedBuyButton", "paint"}};
    // The shortage would be 500 + 2147483648 for the upgrade, more than an int can hold. The popup
    // is expected to show the largest int instead, and the balance must stay as it was.
    Coins(INT_MIN);
    OpenGarage();
    for (const Case& c : cases) {
        ShowClass(c.cls);
        Click(c.button);
        EXPECT_EQ(Popup(), "You have to earn " + max + " more coins to purchase this " + c.ending);
        EXPECT_EQ(KL_API::GetCurrency(), INT_MIN);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(root + "SpeedLevel"));
}

TEST_F(ModsPanel, TheNitroButtonIsAlwaysOnAndChargesNothing) {
    Coins(5000);
    OpenGarage();
    EXPECT_EQ(Text("UpgradeNitroButton/Price"), "UPGRADED");
    EXPECT_EQ(Text("Nitro Upgrade/Level"), "ON");
    Click("UpgradeNitroButton");
    EXPECT_EQ(KL_API::GetCurrency(), 5000);
}

// The price comes from the level the shown car has at the press, whatever the label last said.
TEST_F(ModsPanel, TheUpgradePriceIsTakenAtThePressFromTheShownCar) {
    Coins(100000);
    OpenGarage();
    const auto& cars = KL_PlayerCars::Instance()->cars;
    // Stored before the second car is spawned, so the new copy starts with brake level 3.
    Store(cars[1].playerCar + "(Clone)BrakeLevel", 3);
    // Another car while the panel stays open: the labels keep the last car's prices.
    menu->SetCurrentCarIndex(1);
    // The car is replaced without reopening the panel, which is what leaves the labels behind.
    menu->SpawnCar();
    Frames(1);
    const int coins = KL_API::GetCurrency();
    // Called directly rather than clicked, so the charge is taken at the call itself with no frame
    // before it that could refresh the label.
    Find<KL_UIModificationUpgrade>("UpgradeBrakeButton")->Upgrade();
    // Three levels are already owned, so the price is the base plus three jumps, both from the
    // second car's own entry.
    EXPECT_EQ(coins - KL_API::GetCurrency(), cars[1].upgradeBasePrice + 3 * cars[1].upgradeJumps);
    EXPECT_EQ(PlayerPrefs::GetInt(cars[1].playerCar + "(Clone)BrakeLevel", 0), 4);
}

TEST_F(ModsPanel, AnUpgradeChargesOnlyWhenTheLevelRises) {
    Coins(100000);
    OpenGarage();
    // The shown car has lost its handling upgrade: nothing to buy, nothing charged.
    auto* m = menu->currentApplier->UpgradeManager();
    engine::Destroy(m->handling->gameObject());
    Frames(1);
    Click("UpgradeHandlingButton");
    EXPECT_EQ(KL_API::GetCurrency(), 100000);
    // And a car without any upgrades greys out the upgrades class; the labels keep their text.
    engine::Destroy(m->gameObject());
    // Clears the stored reference, so the applier no longer points at the destroyed manager.
    menu->currentApplier->upgradeManager.Reset();
    Frames(2);
    EXPECT_FALSE(Find<ui::Button>("ModsUpgradesButton")->interactable);
    EXPECT_EQ(Text("Engine Upgrade/Level"), "0");
    Click("UpgradeEngineButton");
    EXPECT_EQ(KL_API::GetCurrency(), 100000);
}

TEST_F(ModsPanel, AWheelIsChargedThePriceItsButtonShows) {
    const int price = KL_Wheels::Instance()->wheels[1].price;
    // The balance is exactly the catalogue price: if the button's raised number were used, the
    // purchase would be refused.
    Coins(price);
    OpenGarage();
    ShowClass("Wheels");
    auto* w = Find<KL_UIModificationWheel>("WheelSportButton");
    w->price = price + 2500;  // the button's own number no longer decides
    // Refreshes the label, which must return to the catalogue price.
    w->CheckPurchase();
    EXPECT_EQ(Text("WheelSportBuyButton/Text"), std::to_string(price));
    Click("WheelSportBuyButton");
    EXPECT_EQ(KL_API::GetCurrency(), 0);
    // "Wheel" holds the index of the fitted set, while "Wheel" followed by an index marks that set
    // as bought.
    EXPECT_EQ(PlayerPrefs::GetInt(root + "Wheel", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(root + "Wheel1", 0), 1);
    EXPECT_FALSE(Runtime::Find("WheelSportBuyButton"));
    EXPECT_EQ(Sounds("WheelSportButton"), 1);
    // The new wheels are fitted by a later physics step, so the model is checked after a few more
    // frames.
    Frames(3);
    EXPECT_EQ(menu->currentCar->wheels[0]->wheelModel->name, "Sport(Clone)");
}

TEST_F(ModsPanel, ASirenBoughtOnceStaysBought) {
    Coins(10000);
    OpenGarage();
    ShowClass("Siren");
    Click("SirenPoliceBuyButton");
    Click("SirenAmberBuyButton");
    EXPECT_EQ(KL_API::GetCurrency(), 10000 - 2 * 3500);
    EXPECT_FALSE(Runtime::Find("SirenPoliceBuyButton"));  // the button that was there
    // After the menu is loaded again, the first siren is still bought and costs nothing.
    engine::SceneManager::LoadScene("Main Menu");
    Frames(2);
    // Loading the scene again makes a new menu, so the old pointer has to be replaced. The key
    // prefix stays usable because the same car is shown.
    menu = KL_MainMenuHandler::Instance();
    menu->EnableMenu(menu->modsSelectionMenu.Get());
    Frames(1);
    ShowClass("Siren");
    EXPECT_FALSE(Runtime::Find("SirenPoliceBuyButton"));
    // Amber was the last choice. Only 3000 coins are left, less than the 3500 a siren costs, so
    // the stored index 0 below is what shows that police was put on as an owned item.
    Click("SirenPoliceButton");
    EXPECT_EQ(KL_API::GetCurrency(), 10000 - 2 * 3500);
    EXPECT_EQ(PlayerPrefs::GetInt(root + "SelectedSiren", -1), 0);
    // No siren is always bought.
    EXPECT_FALSE(Runtime::Find("NoSirenBuyButton"));
}

TEST_F(ModsPanel, ItemsAreAppliedOnlyOnceBought) {
    Coins(100000);
    OpenGarage();
    ShowClass("Paint");
    // An item has two controls: the item button, which applies what is owned, and the buy button,
    // which charges for it. This is the first one, so nothing may be stored or paid.
    Click("PaintRedButton");  // the item control of a colour not bought
    EXPECT_FALSE(PlayerPrefs::HasKey(root + "BodyColor" +
                                     garage::ColorText(Find<KL_UI_Color>("PaintRedButton")->color)));
    EXPECT_EQ(KL_API::GetCurrency(), 100000);
    ShowClass("Neon");
    Click("NeonGreenButton");
    EXPECT_FALSE(PlayerPrefs::HasKey(root + "SelectedNeon"));
    ShowClass("Decals");
    Click("DecalFlameOrangeButton");
    EXPECT_FALSE(PlayerPrefs::HasKey(root + "Decal Stripes"));
    // Bought, it applies.
    Click("DecalFlameOrangeBuyButton");
    // The bought mark for decals carries no car name, unlike the chosen decal, which is stored per
    // car and slot.
    EXPECT_EQ(PlayerPrefs::GetInt("Decal_2", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(root + "Decal Stripes", -1), 2);
    // The second slot uses the same decal without another charge, so the total stays at a single
    // payment of 800.
    Click("DecalSlotSidesButton");
    Click("DecalFlameOrangeButton");
    EXPECT_EQ(PlayerPrefs::GetInt(root + "Decal Sides", -1), 2);
    EXPECT_EQ(KL_API::GetCurrency(), 100000 - 800);
}

// Decals once bought are bought for every car; paint, neon, spoilers and wheels per car.
TEST_F(ModsPanel, DecalsAreBoughtForEveryCarAndTheRestPerCar) {
    Coins(100000);
    OpenGarage();
    ShowClass("Decals");
    Click("DecalCarbonBlackBuyButton");
    ShowClass("Neon");
    Click("NeonRedBuyButton");
    ShowClass("Spoiler");
    Click("SpoilerLipBuyButton");
    ShowClass("Paint");
    Click("PaintBlueBuyButton");
    // Moves on to the next car. The screen is opened again so the buttons check ownership for that
    // car.
    menu->PositiveCarIndex();
    menu->EnableMenu(menu->modsSelectionMenu.Get());
    Frames(1);
    ShowClass("Decals");
    EXPECT_FALSE(Runtime::Find("DecalCarbonBlackBuyButton"));
    EXPECT_TRUE(Runtime::Find("NoDecalBuyButton"));  // an empty slot is a decal too
    ShowClass("Neon");
    EXPECT_TRUE(Runtime::Find("NeonRedBuyButton"));
    EXPECT_FALSE(Runtime::Find("NoNeonBuyButton"));
    ShowClass("Spoiler");
    EXPECT_TRUE(Runtime::Find("SpoilerLipBuyButton"));
    ShowClass("Paint");
    EXPECT_TRUE(Runtime::Find("PaintBlueBuyButton"));
}

TEST_F(ModsPanel, NoCoinsGoForAPartTheCarCannotTake) {
    Coins(100000);
    OpenGarage();
    // The shown car loses its neon and its sirens: their buttons take nothing and play nothing.
    engine::Destroy(menu->currentApplier->NeonManager()->gameObject());
    engine::Destroy(menu->currentApplier->SirenManager()->gameObject());
    Frames(1);
    ShowClass("Neon");
    Click("NeonBlueBuyButton");
    // Zero and not -1: the button is present and no sound was added to it.
    EXPECT_EQ(Sounds("NeonBlueButton"), 0);
    ShowClass("Siren");
    Click("SirenAmberBuyButton");
    EXPECT_EQ(Sounds("SirenAmberButton"), 0);
    EXPECT_EQ(KL_API::GetCurrency(), 100000);
}

TEST_F(ModsPanel, StatBarsFollowTheWorkedValues) {
    // The bar formulas are called on a bare handler, so they're tested without a scene, a car or a
    // slider.
    KL_ModHandler h;  // straight-line curves from 0 to 1
    EXPECT_NEAR(h.EngineBar(300, 200), 0.28f, 1e-6f);
    // Speed runs from 170 to 500 onto 0.1 to 1. 335 is halfway, which gives 0.1 + 0.9 * 0.5 =
    // 0.55; values outside the range stay at its ends.
    EXPECT_NEAR(h.SpeedBar(170), 0.1f, 1e-6f);
    EXPECT_NEAR(h.SpeedBar(100), 0.1f, 1e-6f);
    EXPECT_NEAR(h.SpeedBar(335), 0.55f, 1e-6f);
    EXPECT_NEAR(h.SpeedBar(500), 1.0f, 1e-6f);
    EXPECT_NEAR(h.SpeedBar(900), 1.0f, 1e-6f);
    EXPECT_NEAR(h.BrakeBar(30000), 0.55f, 1e-6f);
    // The values fit 0.05 + 0.95 * (1 - sqrt(x)): 0.04 has the root 0.2, so the bar reads 0.05 +
    // 0.95 * 0.8 = 0.81. From 1 upwards it stays at 0.05.
    EXPECT_NEAR(KL_ModHandler::HandlingBar(0.04f), 0.81f, 1e-6f);
    EXPECT_NEAR(KL_ModHandler::HandlingBar(1), 0.05f, 1e-6f);
    EXPECT_NEAR(KL_ModHandler::HandlingBar(4), 0.05f, 1e-6f);

    // On the shown car the bars rise with the levels bought.
    Coins(100000);
    OpenGarage();
    auto* panel = KL_ModHandler::Instance();
    const float engine0 = panel->engine->value(), speed0 = panel->speed->value(),
                handling0 = panel->handling->value();
    for (int i = 0; i < 5; ++i) {
        Click("UpgradeEngineButton");
        Click("UpgradeSpeedButton");
        Click("UpgradeHandlingButton");
    }
    // Only a minimum rise is required, since the exact values depend on the car's own numbers.
    EXPECT_GT(panel->engine->value(), engine0 + 0.05f);
    EXPECT_GT(panel->speed->value(), speed0 + 0.03f);
    EXPECT_NEAR(panel->handling->value(), 1.0f, 1e-4f);  // the marker is the ideal
    EXPECT_LT(handling0, 0.9f);
    // Without the ideal marker the handling bar reads empty; the rest go on.
    menu->currentPlayerHandler->idealHandlingCOM.Reset();
    Frames(1);
    EXPECT_EQ(panel->handling->value(), 0);
    EXPECT_GT(panel->engine->value(), engine0 + 0.05f);
}

TEST_F(ModsPanel, TheCameraControlsSteerTheShowroomCamera) {
    OpenGarage();
    auto* cam = render::Camera::main()->GetComponent<KL_ShowroomCamera>();
    ASSERT_NE(cam, nullptr);
    // One click switches the orbit off, so it is running when the garage opens.
    Click("AutoRotateToggle");
    EXPECT_FALSE(cam->orbitingNow);
    Find<ui::Slider>("CameraHorizontalSlider")->SetValue(120);
    Find<ui::Slider>("CameraVerticalSlider")->SetValue(30);
    EXPECT_EQ(cam->orbitX, 120);
    EXPECT_EQ(cam->orbitY, 30);
    KL_ModHandler::Instance()->ToggleAutoRotation(true);
    EXPECT_TRUE(cam->orbitingNow);
}

// The shown car stays on the turntable, drawn, through runs of purchases, also several in one
// frame: wheels then neon once left the showroom without its car.
TEST_F(ModsPanel, TheCarStaysOnTheTurntableThroughPurchases) {
    // The same purchases run both spread over frames and within one frame, because changes that
    // are delayed to a later step can then overlap.
    struct Case {
        std::vector<std::pair<const char*, const char*>> buys;
        bool oneFrame;  // every click before the next frame
    };
    const Case cases[] = {
        {{{"Wheels", "WheelSportBuyButton"}, {"Neon", "NeonBlueBuyButton"}}, false},
        {{{"Wheels", "WheelSportBuyButton"}, {"Neon", "NeonBlueBuyButton"}}, true},
        {{{"Neon", "NeonBlueBuyButton"}}, false},
        {{{"Paint", "PaintRedBuyButton"}, {"Neon", "NeonRedBuyButton"}}, true},
        {{{"Wheels", "WheelDeepDishBuyButton"},
          {"Spoiler", "SpoilerWingBuyButton"},
          {"Neon", "NeonGreenBuyButton"}},
         true},
    };
    for (const Case& c : cases) {
        std::string trace = c.oneFrame ? "in one frame:" : "";
        for (const auto& [cls, button] : c.buys) trace += std::string(" ") + button;
        SCOPED_TRACE(trace);
        // Runs before the drawing is set up, so each case begins with no objects left from the one
        // before.
        Runtime::Reset();
        // Headless drawing keeps the lists of what the showroom camera draws.
        struct Drawing {
            Drawing() { render::Graphics::Initialize(nullptr, 1280, 720); }
            // Ends the drawing when the case is left, also on a failed assert or the early return
            // below.
            ~Drawing() { render::Graphics::Shutdown(); }
        } drawing;
        // Items bought in the previous case would have no buy button left, and the clicks below
        // would fail.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("is.tutorial.level", 1);
        Coins(1000000);
        OpenGarage();
        // The same object is followed to the end: purchases are expected to change the shown car,
        // not to replace it.
        engine::GameObject* car = menu->currentCar ? menu->currentCar->gameObject() : nullptr;
        ASSERT_NE(car, nullptr);
        const engine::Vector3 spot = menu->carSpawnLocation->transform().position();
        auto* slot = car->GetComponentInChildren<KL_VehicleUpgrade_Paint>(true);
        ASSERT_NE(slot, nullptr);
        // The last drawn frame is searched for this very renderer, so another car on screen
        // wouldn't count.
        const render::MeshRenderer* paint = slot->bodyRenderer.Get();
        ASSERT_NE(paint, nullptr);
        // On the turntable, upright and drawn by the showroom camera.
        auto inPlace = [&](const std::string& when) {
            const engine::Vector3 p = car->transform().position();
            EXPECT_TRUE(car->activeInHierarchy()) << when;
            EXPECT_LT(std::hypot(p.x - spot.x, p.z - spot.z), 0.3f) << when;
            EXPECT_NEAR(p.y, spot.y, 0.3f) << when;
            EXPECT_GT(car->transform().up().y, 0.98f) << when;
            EXPECT_TRUE(render::Graphics::lastFrame().WasVisible(paint)) << when;
        };
        Frames(60);
        inPlace("before");
        for (const auto& [cls, button] : c.buys) {
            // Clicks directly and not through Click, which would run two frames and break the
            // one-frame cases.
            EXPECT_TRUE(ui::UI::ClickObject(std::string("Mods") + cls + "Button"));
            if (!c.oneFrame) Frames(1);
            EXPECT_TRUE(ui::UI::ClickObject(button)) << button;
            if (!c.oneFrame) Frames(30);
        }
        // 480 frames in steps of 15 give 32 checks, enough to catch a car that leaves slowly or
        // falls. The label is the count before the step, so "frame 0" is checked after 15 frames.
        for (int f = 0; f < 8 * 60; f += 15) {
            Frames(15);
            inPlace("frame " + std::to_string(f));
            // Stops at the first failed check, so one lost car doesn't repeat its message for the
            // rest of the run.
            if (HasFailure()) return;
        }
    }
}

}  // namespace

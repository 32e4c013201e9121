// The unlock popup: the level numbers that open it, what it shows and its one-time nitro gift.
#include <optional>
#include <string>

#include "game/garage/KL_VehicleUpgrade_Paint.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/game/offers/OffersFixture.hpp"

namespace offerstest {
namespace {

using UnlockTest = OffersTest;

TEST_F(UnlockTest, OpensOnceForEachListedLevelNumberUpToEight) {
    ASSERT_NE(StartMenu(), nullptr);
    KL_UIUnlocked* popup = Unlock();
    ASSERT_NE(popup, nullptr);
    // Level index -> eligible with nothing handled yet.
    const bool expected[] = {true, false, true, false, true, true, false, true, false, false, false};
    for (int level = 0; level <= 10; ++level) {
        SetLevelIndex(level);
        PlayerPrefs::SetInt("unlock_level_handled", 0);
        EXPECT_EQ(popup->IsEligableToShow(), expected[level]) << "level index " << level;
        // Handled at this level number or beyond: never again.
        PlayerPrefs::SetInt("unlock_level_handled", level + 1);
        EXPECT_FALSE(popup->IsEligableToShow()) << "level index " << level;
    }
}

TEST_F(UnlockTest, AFreshGameShowsTheFirstCarOnceAtMenuStart) {
    KL_MainMenuHandler* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(OpenPanel(), "unlock");
    EXPECT_EQ(PlayerPrefs::GetInt("unlock_level_handled", 0), 1);
    KL_UIUnlocked* popup = Unlock();
    const auto& car = KL_PlayerCars::Instance()->cars[0];
    EXPECT_EQ(popup->UnlockName->text, car.vehicleName);
    EXPECT_EQ(popup->PriceDescription->text, "Congratulations, You unlocked a new car!");
    EXPECT_TRUE(popup->CarUnlock->activeSelf());
    EXPECT_FALSE(popup->NitroUnlock->activeSelf());
    EXPECT_FALSE(popup->EndlessUnlock->activeSelf());
    EXPECT_EQ(popup->CarUnlock->transform().Find("car")->gameObject()->GetComponent<ui::Image>()->sprite.name,
              car.carImg);
    EXPECT_EQ(menu->carIndex, 0);
    EXPECT_TRUE(KL_API::OwnedVehicle(0));  // a level-reached car, shown at its level
    ASSERT_TRUE(Click("UnlockContinueButton"));
    EXPECT_EQ(OpenPanel(), "cars");
    // The next menu start goes straight to car selection.
    StartMenu();
    EXPECT_EQ(OpenPanel(), "cars");
}

TEST_F(UnlockTest, TheCarsPictureWearsThePaintTheCarShows) {
    // Unpainted, the car wears the default body colour; painted, its own paint.
    const std::optional<engine::Color> stored[] = {std::nullopt, engine::Color(0.1f, 0.6f, 0.2f, 1)};
    for (const auto& paint : stored) {
        SetUp();
        const auto& car = KL_PlayerCars::Instance()->cars[0];
        if (paint) vehicle::Vehicles::SetColor(car.playerCar + "(Clone)BodyColor", *paint);
        KL_MainMenuHandler* menu = StartMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(OpenPanel(), "unlock");
        auto* shown = menu->createdCars[0].Get();
        ASSERT_NE(shown, nullptr);
        auto* body = shown->GetComponentInChildren<KL_VehicleUpgrade_Paint>(true);
        ASSERT_NE(body, nullptr);
        const engine::Color want = KL_VehicleUpgrade_Paint::StoredColor(*body);
        if (paint) {
            EXPECT_EQ(want, *paint);
        }
        auto* picture = Unlock()->CarUnlock->transform().Find("car")->gameObject()->GetComponent<ui::Image>();
        EXPECT_EQ(picture->color, want) << (paint ? "painted" : "unpainted");
        TearDown();
    }
}

TEST_F(UnlockTest, NitroChargesComeOnceAndTheEndlessModeIsAnnounced) {
    SetLevelIndex(4);
    ASSERT_NE(StartMenu(), nullptr);
    EXPECT_EQ(OpenPanel(), "unlock");
    KL_UIUnlocked* popup = Unlock();
    EXPECT_EQ(KL_API::GetNOSCount(), 2);
    EXPECT_EQ(popup->UnlockName->text, "2 NOS");
    EXPECT_EQ(popup->PriceDescription->text, "You received 2 NOS!");
    EXPECT_TRUE(popup->NitroUnlock->activeSelf());
    EXPECT_FALSE(popup->CarUnlock->activeSelf());
    // Opened again, in this visit or the next: the same words, no more charges.
    Open(panels.carSelectionMenu);
    Open(panels.unlockPopup);
    EXPECT_EQ(popup->UnlockName->text, "2 NOS");
    StartMenu();
    Open(panels.unlockPopup);
    EXPECT_EQ(KL_API::GetNOSCount(), 2);

    SetLevelIndex(7);
    StartMenu();
    EXPECT_EQ(OpenPanel(), "unlock");
    popup = Unlock();
    EXPECT_EQ(popup->UnlockName->text, "Endless Game mode");
    EXPECT_EQ(popup->PriceDescription->text, "Congratulations, You unlocked new game mode!");
    EXPECT_TRUE(popup->EndlessUnlock->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("unlock_level_handled", 0), 8);
    EXPECT_EQ(KL_API::GetNOSCount(), 2);
}

TEST_F(UnlockTest, ALevelPassedWithoutAMenuStartIsNeverAnnounced) {
    // Level number 5 reached and passed through restarts: at 6 the popup shows car 2, and the
    // nitro charges of 5 are not given.
    PlayerPrefs::SetInt("unlock_level_handled", 3);
    SetLevelIndex(5);
    KL_MainMenuHandler* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(OpenPanel(), "unlock");
    EXPECT_EQ(Unlock()->UnlockName->text, KL_PlayerCars::Instance()->cars[2].vehicleName);
    EXPECT_EQ(menu->carIndex, 2);
    EXPECT_EQ(KL_API::GetNOSCount(), 0);
    SetLevelIndex(4);
    EXPECT_FALSE(Unlock()->IsEligableToShow());
}

}  // namespace
}  // namespace offerstest

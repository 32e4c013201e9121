// The rent offer in the menu: which car it offers, the five-second countdown and the video.
#include <string>
#include <vector>

#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/offers/OffersFixture.hpp"

namespace offerstest {
namespace {

class RentalTest : public OffersTest {
  protected:
    // At level index 7 car 1 (top level number 8) only passes the opening's looser test, car 2
    // (11) makes the offer possible, and car 0 (5) is too weak for either.
    void SetUp() override {
        OffersTest::SetUp();
        SetLevelIndex(7);
        PlayerPrefs::SetInt("unlock_level_handled", 8);
    }
    // The catalogue index of the car the panel shows, -1 for none, -2 for several.
    int ShownCar() {
        int shown = -1;
        KL_UICarRental* r = Rental();
        for (size_t p = 0; p < r->cars.size(); ++p)
            if (r->cars[p]->activeSelf()) shown = shown == -1 ? r->carIndecies[p] : -2;
        return shown;
    }
    std::string Label() { return Rental()->timerText->text; }
};

TEST_F(RentalTest, OffersTheFirstFreeCarStrongEnoughForTheNextLevel) {
    KL_MainMenuHandler* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    KL_UICarRental* rental = Rental();
    ASSERT_NE(rental, nullptr);
    ASSERT_GE(rental->carIndecies.size(), 3u);
    ASSERT_EQ(rental->cars.size(), rental->carIndecies.size());

    KL_API::UnlockVehice(0);
    EXPECT_TRUE(rental->isEligableForRent());
    Open(panels.carRentalMenu);
    EXPECT_EQ(ShownCar(), 1);
    EXPECT_EQ(Rental()->chosenCarIdxs.size(), 1u);
    EXPECT_EQ(rental->cars[rental->chosenCarIdx]
                  ->transform()
                  .Find("Car Name")
                  ->gameObject()
                  ->GetComponent<ui::Text>()
                  ->text,
              "Zip Compact");

    // Level index 2 or less: never an offer.
    for (int level : {0, 2}) {
        SetLevelIndex(level);
        EXPECT_FALSE(rental->isEligableForRent()) << level;
    }
    // A car with a drive left is neither counted nor offered; owned ones neither.
    SetLevelIndex(7);
    const int count = static_cast<int>(KL_PlayerCars::Instance()->cars.size());
    for (int i = 3; i < count; ++i) KL_API::UnlockVehice(i);
    KL_API::RentVehicle(2, 1);
    EXPECT_FALSE(rental->isEligableForRent());
    KL_API::RentVehicle(1, 1);
    Open(panels.carSelectionMenu);
    Open(panels.carRentalMenu);
    // Nothing new passes: the first opening's car is offered again (it is still in the list).
    EXPECT_EQ(ShownCar(), 1);
}

// The offer's two car tests at their edges, one fresh menu visit a case. Catalogue cars 0, 1 and
// 2 reach level numbers 5, 8 and 11.
TEST_F(RentalTest, EachEntryIsTestedAtItsBoundaries) {
    const int count = static_cast<int>(KL_PlayerCars::Instance()->cars.size());
    struct Case {
        const char* name;
        int level;
        std::vector<int> entries;
        int rentedDrivesOfCar1;
        bool eligible;
        int shown;
    } cases[] = {
        {"the first entry is offered when it passes", 7, {1, 2}, 0, true, 1},
        {"catalogue car 0 is a car like any other", 3, {0, 2}, 0, true, 0},
        {"a car reaching just the current level is not offered", 8, {1, 2}, 0, true, 2},
        {"one rented drive left: neither counted nor offered", 7, {1, 2}, 1, true, 2},
        {"one rented drive left and nothing else", 7, {1}, 1, false, -1},
        {"an index the catalogue lacks is skipped", 7, {count, -1, 2}, 0, true, 2},
        {"eligibility needs two levels of room", 9, {2}, 0, true, 2},
        {"one level of room is offered but not eligible", 10, {2}, 0, false, 2},
        {"a car reaching the next level only is offered but not eligible", 7, {1}, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("unlock_level_handled", 99);
        PlayerPrefs::SetInt("SelectedPlayerCarIndex", 3);  // the menu owns the car it shows first
        SetLevelIndex(c.level);
        ASSERT_NE(StartMenu(), nullptr);
        if (c.rentedDrivesOfCar1) KL_API::RentVehicle(1, c.rentedDrivesOfCar1);
        KL_UICarRental* rental = Rental();
        std::vector<engine::Ref<engine::GameObject>> shown;
        for (size_t p = 0; p < c.entries.size(); ++p) shown.push_back(rental->cars[p]);
        rental->carIndecies = c.entries;
        rental->cars = shown;
        EXPECT_EQ(rental->isEligableForRent(), c.eligible);
        Open(panels.carRentalMenu);
        const int p = rental->chosenCarIdx;
        EXPECT_EQ(p < 0 ? -1 : rental->carIndecies[p], c.shown);
        for (size_t q = 0; q < rental->cars.size(); ++q)
            EXPECT_EQ(rental->cars[q]->activeSelf(), static_cast<int>(q) == p) << q;
        // An offer stays up for its countdown; no offer closes the panel on its first frame.
        engine::Runtime::Frame(1.0 / 60);
        EXPECT_EQ(OpenPanel(), c.shown >= 0 ? "rental" : "cars");
    }
}

// With two or more offers taken in one visit the newest is never drawn, whatever the seed.
TEST_F(RentalTest, ASecondOpeningShowsAnEarlierOfferForEverySeed) {
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Runtime::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("unlock_level_handled", 99);
        SetLevelIndex(7);
        ASSERT_NE(StartMenu(), nullptr);
        Open(panels.carRentalMenu);
        ASSERT_EQ(ShownCar(), 1);
        KL_API::RentVehicle(1, 3);  // car 1 drops out; the next opening takes car 2
        engine::Random::InitState(seed);
        Open(panels.carSelectionMenu);
        Open(panels.carRentalMenu);
        ASSERT_EQ(Rental()->chosenCarIdxs.size(), 2u);
        EXPECT_EQ(ShownCar(), 1);
    }
}

TEST_F(RentalTest, APanelWithNothingToOfferClosesAtOnce) {
    ASSERT_NE(StartMenu(), nullptr);
    const int count = static_cast<int>(KL_PlayerCars::Instance()->cars.size());
    for (int i = 0; i < count; ++i) KL_API::UnlockVehice(i);
    EXPECT_FALSE(Rental()->isEligableForRent());
    Open(panels.carRentalMenu);
    EXPECT_EQ(ShownCar(), -1);
    EXPECT_EQ(Rental()->chosenCarIdx, -1);
    engine::Runtime::Frame(1.0 / 60);
    EXPECT_EQ(OpenPanel(), "cars");
    // Its buttons rent nothing.
    Open(panels.carRentalMenu);
    Rental()->Claim();
    EXPECT_EQ(OpenPanel(), "cars");
}

TEST_F(RentalTest, CountdownRoundsHalvesToEvenAndClosesAtZero) {
    ASSERT_NE(StartMenu(), nullptr);
    Open(panels.carRentalMenu);
    EXPECT_EQ(Label(), "5");
    // Quarter-second frames: the label after each one, while the panel is open.
    const char* labels[] = {"5", "4", "4", "4", "4", "4", "3", "3", "3", "2",
                            "2", "2", "2", "2", "1", "1", "1", "0", "0"};
    for (int k = 0; k < 19; ++k) {
        engine::Runtime::Frame(0.25);
        ASSERT_EQ(OpenPanel(), "rental") << "frame " << k + 1;
        EXPECT_EQ(Label(), labels[k]) << "frame " << k + 1;
        EXPECT_FLOAT_EQ(Rental()->timerImg->fillAmount(), (5 - 0.25f * (k + 1)) / 5) << "frame " << k + 1;
    }
    engine::Runtime::Frame(0.25);
    EXPECT_EQ(OpenPanel(), "cars");
    // Every opening starts again at 5.
    Open(panels.carRentalMenu);
    EXPECT_EQ(Label(), "5");
    EXPECT_FLOAT_EQ(Rental()->timer, 5);
}

TEST_F(RentalTest, AWatchedVideoRentsTheCarForThreeRacesAndShowsIt) {
    StartAds();
    KL_MainMenuHandler* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    Open(panels.carRentalMenu);
    ASSERT_EQ(ShownCar(), 1);
    ASSERT_TRUE(Click("RentClaimButton"));
    // Car selection at once, before the video has ended.
    EXPECT_EQ(OpenPanel(), "cars");
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(1), 0);
    engine::Runtime::RunSeconds(1.5);
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(1), 3);
    EXPECT_EQ(menu->carIndex, 1);
    EXPECT_EQ(OpenPanel(), "cars");

    // A second opening in the same visit offers the first car again, never the newest one.
    Open(panels.carRentalMenu);
    EXPECT_EQ(Rental()->chosenCarIdxs.size(), 2u);
    EXPECT_EQ(ShownCar(), 1);
}

TEST_F(RentalTest, AFailedVideoRentsNothingALateOneStillRents) {
    struct Case {
        const char* name;
        float fillRate;
        const char* outcome;
    } cases[] = {{"no video", 0, "reward"}, {"closed early", 1, "close"}, {"display failed", 1, "fail"}};
    for (const Case& c : cases) {
        engine::Runtime::Reset();
        AdMediation::Reset();
        ads.fillRate = c.fillRate;
        ads.outcome = c.outcome;
        StartAds();
        ASSERT_NE(StartMenu(), nullptr);
        Open(panels.carRentalMenu);
        Click("RentClaimButton");
        engine::Runtime::RunSeconds(2);
        EXPECT_EQ(KL_API::GetAvailableRentsVehicle(1), 0) << c.name;
        EXPECT_EQ(OpenPanel(), "cars") << c.name;
    }

    // The menu left while the video plays: the car is still rented, once, and the new menu visit
    // is left as it is.
    engine::Runtime::Reset();
    AdMediation::Reset();
    ads.fillRate = 1;
    ads.outcome = "reward";
    StartAds();
    ASSERT_NE(StartMenu(), nullptr);
    Open(panels.carRentalMenu);
    Click("RentClaimButton");
    auto answer = KL_AdHandler::Instance()->OnRewardResult;
    engine::SceneManager::LoadScene(1);
    engine::Runtime::RunSeconds(2);
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(1), 3);
    answer(true);
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(1), 3);
    ASSERT_NE(KL_MainMenuHandler::Instance(), nullptr);
    EXPECT_NE(KL_MainMenuHandler::Instance()->carIndex, 1);
}

}  // namespace
}  // namespace offerstest

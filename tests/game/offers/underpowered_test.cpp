// The offers for a car too weak for the level: extra time, nitro or a stronger rented car, each
// for a video and each starting the race.
#include <string>

#include "tests/game/offers/OffersFixture.hpp"

namespace offerstest {
namespace {

class UnderpoweredTest : public OffersTest {
  protected:
    // Car 3 (top level number 6) is too weak from level index 6 on; the panel is opened directly
    // for the rent search's other cases.
    void SetUp() override {
        OffersTest::SetUp();
        PlayerPrefs::SetInt("unlock_level_handled", 99);
    }
    KL_MainMenuHandler* Start(int selected, int levelIndex) {
        PlayerPrefs::SetInt("SelectedPlayerCarIndex", selected);
        SetLevelIndex(levelIndex);
        StartAds();
        KL_MainMenuHandler* menu = StartMenu();
        if (menu) Open(panels.underPoweredMenu);
        return menu;
    }
    static bool RaceStarting(KL_MainMenuHandler* menu) { return menu && menu->async != nullptr; }
    // Frames until the video's answer has started the race (the race scene is not there yet, so
    // nothing has been spent), or `seconds` without one.
    static void PlayVideo(const engine::Ref<KL_MainMenuHandler>& menu, double seconds = 2) {
        for (int f = 0; f < seconds * 60 && menu && !menu->async; ++f) engine::Runtime::Frame(1.0 / 60);
    }
};

TEST_F(UnderpoweredTest, ExtraTimeAndNitroAreGivenAndTheRaceStarts) {
    struct Case {
        const char* button;
        int extraTime, nitro;
    } cases[] = {{"UnderpoweredExtraTimeButton", 1, 0}, {"UnderpoweredNitroButton", 0, 2}};
    for (const Case& c : cases) {
        engine::Runtime::Reset();
        AdMediation::Reset();
        PlayerPrefs::DeleteKey("extraTimeCount");
        PlayerPrefs::DeleteKey("nitros.count");
        KL_API::UnlockVehice(3);
        KL_MainMenuHandler* menu = Start(3, 6);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(OpenPanel(), "underpowered");
        ASSERT_TRUE(Click(c.button)) << c.button;
        EXPECT_FALSE(RaceStarting(menu));
        PlayVideo(menu);
        EXPECT_EQ(KL_API::GetExtraTimeCount(), c.extraTime) << c.button;
        EXPECT_EQ(KL_API::GetNOSCount(), c.nitro) << c.button;
        EXPECT_TRUE(RaceStarting(menu)) << c.button;
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayerCarIndex", -1), 3) << c.button;
    }
}

TEST_F(UnderpoweredTest, RentSearchesStrongerFreeCarsAfterTheSelectedOneThenTakesTheLast) {
    const int last = static_cast<int>(KL_PlayerCars::Instance()->cars.size()) - 1;
    // Catalogue top level numbers: car 4 13, car 5 15, car 6 18 ... car 13 36, car 14 45.
    struct Case {
        const char* name;
        int selected, levelIndex;
        std::vector<int> owned;
        int rented;
    } cases[] = {
        {"next free stronger car", 3, 5, {}, 4},
        {"owned ones are passed over", 3, 5, {4, 5}, 6},
        {"weak ones are passed over", 12, 40, {}, 14},
        {"the last car is the selected one", last, 5, {}, last},
        {"no car after it qualifies: the last, owned or not", 12, 40, {14, 15, 16, 17}, last},
        {"a negative stored index searches from the first car, which the menu owns at level 1", -5, 0, {}, 1},
        {"an index past the catalogue", 99, 0, {}, last},
    };
    for (const Case& c : cases) {
        engine::Runtime::Reset();
        AdMediation::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("unlock_level_handled", 99);
        for (int i : c.owned) KL_API::UnlockVehice(i);
        KL_MainMenuHandler* menu = Start(c.selected, c.levelIndex);
        ASSERT_NE(menu, nullptr);
        Underpowered()->RentCar();
        PlayVideo(menu);
        EXPECT_EQ(KL_API::GetAvailableRentsVehicle(c.rented), 1) << c.name;
        EXPECT_EQ(menu->carIndex, c.rented) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayerCarIndex", -1), c.rented) << c.name;
        EXPECT_TRUE(RaceStarting(menu)) << c.name;
    }
}

TEST_F(UnderpoweredTest, AFailedVideoGivesNothingALateOneGivesItsRewardOnly) {
    const char* buttons[] = {"UnderpoweredExtraTimeButton", "UnderpoweredNitroButton",
                             "UnderpoweredRentButton"};
    for (const char* outcome : {"close", "fail"}) {
        for (const char* button : buttons) {
            engine::Runtime::Reset();
            AdMediation::Reset();
            ads.outcome = outcome;
            KL_MainMenuHandler* menu = Start(3, 5);
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(Click(button));
            PlayVideo(menu);
            EXPECT_FALSE(RaceStarting(menu)) << outcome << " " << button;
            EXPECT_EQ(OpenPanel(), "underpowered") << outcome << " " << button;
        }
    }
    EXPECT_EQ(KL_API::GetExtraTimeCount(), 0);
    EXPECT_EQ(KL_API::GetNOSCount(), 0);
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(4), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayerCarIndex", -1), 3);

    // The menu scene gone before the answer: the reward is still stored, once, and no race
    // starts from the new menu visit.
    struct Late {
        const char* button;
        int extraTime, nos, rents;
    } late[] = {{"UnderpoweredExtraTimeButton", 1, 0, 0},
                {"UnderpoweredNitroButton", 0, 2, 0},
                {"UnderpoweredRentButton", 0, 0, 1}};
    for (const Late& c : late) {
        engine::Runtime::Reset();
        AdMediation::Reset();
        ads.outcome = "reward";
        Start(3, 5);
        const int extraTime = KL_API::GetExtraTimeCount(), nos = KL_API::GetNOSCount();
        ASSERT_TRUE(Click(c.button));
        auto answer = KL_AdHandler::Instance()->OnRewardResult;
        engine::SceneManager::LoadScene(1);
        engine::Runtime::RunSeconds(2);
        answer(true);
        EXPECT_EQ(KL_API::GetExtraTimeCount() - extraTime, c.extraTime) << c.button;
        EXPECT_EQ(KL_API::GetNOSCount() - nos, c.nos) << c.button;
        EXPECT_EQ(KL_API::GetAvailableRentsVehicle(4), c.rents) << c.button;
        EXPECT_FALSE(RaceStarting(KL_MainMenuHandler::Instance())) << c.button;
    }
}

}  // namespace
}  // namespace offerstest

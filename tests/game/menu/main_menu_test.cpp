// The main menu scene, headless through the real runtime: the car shown and its button, buying,
// videos, browsing, the race choice and the race rotation, the first panel, music and popups.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "game/ads/KL_AdHandler.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Time.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/menu/KL_UIOptionsManager.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "game/widgets/KL_UIInfoDisplayer.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UI.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/support/ContentFixture.hpp"
#include "tests/support/ReadyAds.hpp"

using engine::Runtime;
using engine::SceneManager;
using prefs::PlayerPrefs;

namespace {

// Catalogue cars the tests lean on (assets/KL_PlayerCars.json).
constexpr int kLevelCar = 1;  // unlocked at level 3
constexpr int kFreeCar = 3;   // price 0
constexpr int kCoinCar = 4;   // 15000 coins
constexpr int kVideoCar = 5;  // 3 videos
constexpr int kDayCar = 6;    // daily reward, day 5
// Has to match the catalogue price of kCoinCar: the "buy:15000" label and the shortfall of exactly
// 1 coin in the buying test both depend on it.
constexpr int kCoinCarPrice = 15000;

// Runs the real Main Menu scene over the shipped catalogue. A test writes the stored state first,
// then calls Load, because the menu reads level, car, volumes and scene turn while it opens. Tests
// with a table of cases call SetUp and TearDown themselves for each case, on top of the calls the
// framework makes, so both must bear being run twice in a row.
class MainMenu : public testsupport::ContentFixture<> {
  protected:
    void SetUp() override {
        ContentFixture::SetUp();
        services::AdMediation::Reset();
        vehicle::Vehicles::Reset();
        // The unlock popup of level 1 has been seen: the menu opens on car selection.
        PlayerPrefs::SetInt("unlock_level_handled", 99);
    }
    void TearDown() override {
        // The flags are cleared while the instance can still be reached, so a test that turned on
        // free videos does not change the next one. The instance may be absent, hence the check.
        if (auto* props = KL_KorvelProperties::Instance()) {
            props->_freeAds = false;
            props->_openEndless = false;
        }
        // Workers are joined before the base teardown, so none is still running while the world
        // and services are taken down.
        services::Analytics::JoinWorkers();
        ContentFixture::TearDown();
        services::AdMediation::Reset();
        vehicle::Vehicles::Reset();
    }
    // The stored level is an index from zero: index 0 reads "Play Level 1", and a car unlocked at
    // level 3 opens at index 2.
    static void SetLevel(int index) { PlayerPrefs::SetInt(KL_LevelDef::LEVEL_INDEX, index); }
    static KL_MainMenuHandler* Load() {
        SceneManager::LoadScene("Main Menu");
        // LoadScene only asks for the switch; the scene is built in a later frame. The controller
        // is therefore fetched after the frames have run.
        Runtime::RunFrames(2);
        return KL_MainMenuHandler::Instance();
    }
    // Find passes over inactive objects, so this is true only for something that is up, not for a
    // panel that exists but is switched off.
    static bool Shown(const char* name) { return Runtime::Find(name) != nullptr; }
    static std::string Label(const engine::Ref<engine::GameObject>& button) {
        auto* t = button ? button->GetComponentInChildren<ui::Text>(true) : nullptr;
        // A missing button or text gives a readable mismatch in the failing test instead of a null
        // dereference.
        return t ? t->text : "<none>";
    }
    // Which of the four buttons under the strip is up, and what the menu says on it.
    static std::string ButtonUp(KL_MainMenuHandler& m) {
        // The parts are joined rather than returned at the first hit, so two buttons up at once
        // give a string such as "race:Racebuy:15000" and fail the comparison. With no button up
        // the result is empty.
        std::string up;
        if (m.selectCarButton->activeSelf()) up += "race:" + m.levelBtnText->text;
        if (m.buyCarButton->activeSelf()) up += "buy:" + Label(m.buyCarButton);
        if (m.watchRVButton->activeSelf()) up += "video:" + Label(m.watchRVButton);
        if (m.levelUnlockButton->activeSelf()) up += "locked:" + Label(m.levelUnlockButton);
        return up;
    }
    static int ActiveCars(KL_MainMenuHandler& m) {
        int n = 0;
        for (auto& c : m.createdCars) n += c && c->activeSelf() ? 1 : 0;
        return n;
    }
    static void AdReady() { testsupport::StartAds(); }
};

// Every car is built up front and browsing only toggles them, so createdCars must line up with the
// catalogue index for index, with no empty entry.
TEST_F(MainMenu, EveryCatalogueCarStandsReadyAndOnlyTheSelectedOneShows) {
    auto* m = Load();
    ASSERT_NE(m, nullptr);
    const size_t n = KL_PlayerCars::Instance()->cars.size();
    ASSERT_EQ(m->createdCars.size(), n);
    for (auto& c : m->createdCars) ASSERT_TRUE(c);
    EXPECT_EQ(ActiveCars(*m), 1);
    // Nothing is stored for the selected car in this test, so the menu falls back to index 0.
    EXPECT_TRUE(m->createdCars[0]->activeSelf());
    ASSERT_TRUE(m->currentCar);
    EXPECT_EQ(vehicle::Vehicles::activePlayerVehicle(), m->currentCar.Get());
    EXPECT_TRUE(m->currentCar->lowBeamHeadLightsOn);
    // The car on show is registered as the player's vehicle, yet it must not answer to driving
    // input in the menu.
    EXPECT_FALSE(m->currentCar->canControl);
    EXPECT_TRUE(m->currentPlayerHandler);
    EXPECT_EQ(m->vehicleNameText->text, KL_PlayerCars::Instance()->cars[0].vehicleName);
    EXPECT_EQ(m->levelToPlayMission->text, "Play Level 1");
    EXPECT_EQ(m->currency->text, "200");
    EXPECT_TRUE(Shown("Car Selection"));
    EXPECT_GT(KL_UICanvasUtils::scaleFactor, 0.0f);
    // Time and sound come back after a race left them stopped.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(audio::AudioListener::pause);
}

// Each row sets up one way of holding or lacking a car and names the single button expected. The
// level car shows the boundary: index 1 is level 2, still locked, and index 2 is level 3,
// unlocked. The video car needs all 3 videos before its button turns from "WATCH 1/3" into the
// race button.
TEST_F(MainMenu, TheButtonUnderTheStripFitsTheCar) {
    struct Case {
        int level, car, rents, videos;
        const char* up;
    } cases[] = {
        {0, kFreeCar, 0, 0, "race:Race"},  // price 0: owned on sight
        {1, kLevelCar, 0, 0, "locked:Unlocked at level 3"},
        {2, kLevelCar, 0, 0, "race:Race"},
        {0, kCoinCar, 0, 0, "buy:15000"},
        {0, kCoinCar, 1, 0, "race:Race  (1/3)"},
        {0, kCoinCar, 3, 0, "race:Race  (3/3)"},
        {0, kVideoCar, 0, 1, "video:WATCH 1/3"},
        {0, kVideoCar, 0, 3, "race:Race"},
        {0, kDayCar, 0, 0, "locked:Unlocked at day 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up);
        // A fresh world and store for each row; without it the rents, videos and level of one row
        // would carry into the next.
        SetUp();
        SetLevel(c.level);
        if (c.rents) KL_API::RentVehicle(c.car, c.rents);
        for (int i = 0; i < c.videos; ++i) KL_API::WatchRvForVehicle(c.car);
        auto* m = Load();
        m->SetCurrentCarIndex(c.car);
        EXPECT_EQ(ButtonUp(*m), c.up);
        // rfind with position 0 is a "starts with" test: upgrades are offered exactly when the car
        // can be raced, rented cars included.
        EXPECT_EQ(m->upgradeCarButton->activeSelf(), std::string(c.up).rfind("race:", 0) == 0);
        EXPECT_EQ(ActiveCars(*m), 1);
        EXPECT_TRUE(m->createdCars[c.car]->activeSelf());
        TearDown();
    }
}

TEST_F(MainMenu, BuyingNeedsTheWholePrice) {
    // One coin short, 14999 against 15000, so the refusal is tested right at the boundary and the
    // popup must name a shortfall of 1.
    PlayerPrefs::SetInt("Currency", kCoinCarPrice - 1);
    auto* m = Load();
    m->SetCurrentCarIndex(kCoinCar);
    ASSERT_TRUE(ui::UI::ClickObject("BuyCarButton"));
    EXPECT_EQ(KL_API::GetCurrency(), kCoinCarPrice - 1);
    EXPECT_FALSE(KL_API::OwnedVehicle(kCoinCar));
    ASSERT_TRUE(Shown("NotEnoughMoneyPopup"));
    EXPECT_EQ(KL_UIInfoDisplayer::Instance()->notEnoughMoneyDescText->text,
              "You have to earn 1 more coins to buy this vehicle");
    // The popup takes itself down after a while; no button is pressed to close it.
    Runtime::RunSeconds(3.1);
    EXPECT_FALSE(Shown("NotEnoughMoneyPopup"));

    // 14999 + 1 meets the price exactly, which must be enough and leave 0.
    KL_API::AddCurrency(1);
    ASSERT_TRUE(ui::UI::ClickObject("BuyCarButton"));
    EXPECT_EQ(KL_API::GetCurrency(), 0);
    EXPECT_TRUE(KL_API::OwnedVehicle(kCoinCar));
    EXPECT_EQ(ButtonUp(*m), "race:Race");
    EXPECT_FALSE(Shown("NotEnoughMoneyPopup"));
    // Bought is bought: a second press charges nothing.
    KL_API::AddCurrency(50000);
    // Called directly because the buy button is no longer up once the car is owned. The ownership
    // check has to sit in BuyCar itself, not only in the button's visibility.
    m->BuyCar();
    EXPECT_EQ(KL_API::GetCurrency(), 50000);
}

// Stepping and setting behave differently at the ends: a step before index 0 wraps to the last
// car, while SetCurrentCarIndex(-3) stops at 0 and 99 stops at the last.
TEST_F(MainMenu, BrowsingWrapsAndClamps) {
    auto* m = Load();
    const int last = static_cast<int>(m->createdCars.size()) - 1;
    ASSERT_TRUE(ui::UI::ClickObject("PreviousCarButton"));
    EXPECT_EQ(m->carIndex, last);
    ASSERT_TRUE(ui::UI::ClickObject("NextCarButton"));
    EXPECT_EQ(m->carIndex, 0);
    m->SetCurrentCarIndex(-3);
    EXPECT_EQ(m->carIndex, 0);
    m->SetCurrentCarIndex(99);
    EXPECT_EQ(m->carIndex, last);
    EXPECT_EQ(ActiveCars(*m), 1);
    EXPECT_TRUE(m->createdCars[last]->activeSelf());
    // Browsing moves carIndex alone in this check; SelectCar is what must leave the shown car in
    // the store.
    m->SelectCar();
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayerCarIndex", -1), last);
    // An index an offer wrote out of range steps back into the catalogue.
    m->carIndex = INT_MAX;
    // The field is written directly, past the clamp. Adding 1 to INT_MAX would overflow, so the
    // index has to be brought into range before or instead of the plain addition; the step then
    // lands on 0.
    m->PositiveCarIndex();
    EXPECT_EQ(m->carIndex, 0);
    m->carIndex = INT_MAX;
    m->NegativeCarIndex();
    EXPECT_EQ(m->carIndex, last);
    m->carIndex = INT_MIN;
    // The same at the other end: INT_MIN - 1 would overflow, and the step back must wrap to the
    // last car.
    m->NegativeCarIndex();
    EXPECT_EQ(m->carIndex, last);
}

TEST_F(MainMenu, AStoredCarOutsideTheCatalogueShowsTheNearestOne) {
    // Read before the loop, while the world from the framework's own SetUp is still standing.
    const int last = static_cast<int>(KL_PlayerCars::Instance()->cars.size()) - 1;
    for (auto [stored, shown] : {std::pair{99, last}, std::pair{-5, 0}, std::pair{INT_MAX, last}}) {
        SetUp();
        // Must come after SetUp and before Load, since the menu picks its opening car from the
        // store as it is built.
        PlayerPrefs::SetInt("SelectedPlayerCarIndex", stored);
        auto* m = Load();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->carIndex, shown) << stored;
        EXPECT_TRUE(m->createdCars[shown]->activeSelf());
        TearDown();
    }
}

// The reward callback has to remember which car it was asked for and count at most once, whatever
// the player or the ad service does in the meantime.
TEST_F(MainMenu, AVideoCountsTowardTheCarItWasAskedForAndOnlyOnce) {
    AdReady();
    auto* m = Load();
    m->SetCurrentCarIndex(kVideoCar);
    m->WatchRvForCar();
    // A copy is taken so the same callback can be called twice, even if the handler drops or
    // replaces its own after the first answer.
    auto answer = KL_AdHandler::Instance()->OnRewardResult;
    ASSERT_TRUE(answer);
    m->PositiveCarIndex();  // the player browses on while the video plays
    answer(true);
    EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(kVideoCar), 1);
    // Had the callback read the current index when it ran, the video would have gone to this
    // neighbouring car.
    EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(kVideoCar + 1), 0);
    answer(true);
    EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(kVideoCar), 1);

    m->SetCurrentCarIndex(kVideoCar);
    EXPECT_EQ(ButtonUp(*m), "video:WATCH 1/3");
    m->WatchRvForCar();
    // A video that was not completed adds nothing, so the count stays at 1.
    KL_AdHandler::Instance()->OnRewardResult(false);
    EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(kVideoCar), 1);
    KL_KorvelProperties::Instance()->_freeAds = true;  // the next two videos answer at once
    // The count goes from 1 to 2 here and to 3 on the next call, where the car becomes owned and
    // the button must change without a reload.
    m->WatchRvForCar();
    EXPECT_EQ(ButtonUp(*m), "video:WATCH 2/3");
    m->WatchRvForCar();
    EXPECT_TRUE(KL_API::OwnedVehicle(kVideoCar));
    EXPECT_EQ(ButtonUp(*m), "race:Race");
}

// The callback outlives the controller that made it, so it must not reach through that controller.
// The video still has to be credited, because the player has watched it, and the second answer
// must still be ignored.
TEST_F(MainMenu, AVideoAnsweredAfterTheMenuIsGoneStillCountsOnce) {
    AdReady();
    auto* m = Load();
    m->SetCurrentCarIndex(kVideoCar);
    m->WatchRvForCar();
    auto answer = KL_AdHandler::Instance()->OnRewardResult;
    SceneManager::LoadScene("Main Menu");  // a fresh visit: the old controller is gone
    Runtime::RunFrames(2);
    answer(true);
    answer(true);
    EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(kVideoCar), 1);
}

// The stored number is the scene raced last and the next is one further, modulo 3. A stored 2
// gives 0. For INT_MAX the remainder is 1, so the next is 2; adding 1 before reducing would
// overflow. Negative values need a remainder brought back to 0..2: -7 counts as 2, so the next is
// 0.
TEST_F(MainMenu, RacesTakeTurnsThroughTheRaceScenes) {
    struct Case {
        int stored;
        const char* scene;
        int next;
    } cases[] = {{0, "Race Night", 1},
                 {2, "Race Day", 0},
                 {-7, "Race Day", 0},
                 {INT_MAX, "Race Dusk", 2},
                 {INT_MIN, "Race Dusk", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        PlayerPrefs::SetInt("last.scene", c.stored);
        auto* m = Load();
        ASSERT_EQ(m->scenes, (std::vector<std::string>{"Race Day", "Race Night", "Race Dusk"}));
        m->StartRace(false);
        m->StartRace(false);  // a second press while loading changes nothing
        // The new turn is stored as soon as the race starts, before its scene is active. Two
        // presses must advance it once only: from 0 the result is 1, not 2.
        EXPECT_EQ(PlayerPrefs::GetInt("last.scene", -1), c.next);
        EXPECT_TRUE(Shown("Loading Screen"));
        EXPECT_FALSE(Shown("Car Selection"));
        // The switch takes several frames; the limit of 30 turns a load that never finishes into a
        // failed comparison instead of an endless loop.
        for (int i = 0; i < 30 && SceneManager::activeName() == "Main Menu"; ++i) Runtime::RunFrames(1);
        EXPECT_EQ(SceneManager::activeName(), c.scene);
        TearDown();
    }
}

// With no scene stored the first one is drawn at random from indexes 1 and 2. Twelve fixed seeds
// keep the test repeatable, and the set must hold both values, so a constant choice fails as well
// as a 0.
TEST_F(MainMenu, TheFirstRaceOfANewPlayerIsNeverTheFirstScene) {
    std::set<int> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        SetUp();
        // Seeded before the menu loads, so every draw from the opening onward follows from the
        // seed.
        engine::Random::InitState(seed);
        auto* m = Load();
        m->StartRace(false);
        seen.insert(PlayerPrefs::GetInt("last.scene", -1));
        TearDown();
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

// If the text "0" were read as the number 0, the next scene would be 1 for every seed and the set
// would be {1}. Seeing both 1 and 2 shows that the first-race draw was used.
TEST_F(MainMenu, AStoredSceneThatIsNotANumberCountsAsNoneStored) {
    std::set<int> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        SetUp();
        engine::Random::InitState(seed);
        PlayerPrefs::SetString("last.scene", "0");
        auto* m = Load();
        m->StartRace(false);
        seen.insert(PlayerPrefs::GetInt("last.scene", -1));
        TearDown();
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(MainMenu, OnlyADrivableCarRaces) {
    auto* m = Load();
    m->SetCurrentCarIndex(kCoinCar);
    m->StartRace(false);
    // The key is written only when a race really starts, so its absence proves that the refusal
    // came before anything was stored.
    EXPECT_FALSE(PlayerPrefs::HasKey("last.scene"));
    EXPECT_FALSE(Shown("Loading Screen"));
    m->SetCurrentCarIndex(0);
    m->StartRace(false);
    EXPECT_TRUE(PlayerPrefs::HasKey("last.scene"));
    // Starting a race also stores the car, without a separate call to SelectCar.
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayerCarIndex", -1), 0);
}

// The boundary by index: 6 is level 7, still locked, and 7 is level 8, open. While locked,
// StartRace(true) must refuse by itself and leave the current panel up.
TEST_F(MainMenu, EndlessRacesOpenAtLevelEight) {
    SetLevel(6);
    auto* m = Load();
    EXPECT_TRUE(m->lockedItem->activeSelf());
    m->StartRace(true);
    EXPECT_FALSE(PlayerPrefs::HasKey("last.scene"));
    EXPECT_FALSE(Shown("Loading Screen"));
    EXPECT_TRUE(Shown("Car Selection"));

    SetUp();
    SetLevel(7);
    // SetUp has rebuilt the world, so the earlier pointer is stale and must be replaced before
    // use.
    m = Load();
    EXPECT_FALSE(m->lockedItem->activeSelf());
    EXPECT_EQ(m->textToUnlock->text, "Endless Play");
    ASSERT_TRUE(ui::UI::ClickObject("RaceButton"));
    ASSERT_TRUE(ui::UI::ClickObject("EndlessRaceButton"));
    EXPECT_TRUE(KL_API::IsEndlessMode());
    EXPECT_TRUE(Shown("Loading Screen"));
}

TEST_F(MainMenu, ALevelBeyondTheCarOffersHelpInstead) {
    // Car 0 is strong enough up to level number 5; level index 4 is a bonus level.
    struct Case {
        int level;
        bool races;
    } cases[] = {{3, true}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetUp();
        SetLevel(c.level);
        Load();
        // The race choice is reached as a player would, through the mode panel, because the help
        // panel is offered on that path.
        ASSERT_TRUE(ui::UI::ClickObject("RaceButton"));
        ASSERT_TRUE(ui::UI::ClickObject("LevelRaceButton"));
        EXPECT_EQ(PlayerPrefs::HasKey("last.scene"), c.races);
        EXPECT_EQ(Shown("Underpowered"), !c.races);
        EXPECT_FALSE(KL_API::IsEndlessMode());
        TearDown();
    }
}

// The rows fix the order of precedence. The first has both a daily reward and an unseen unlock
// popup waiting, and the reward must win; the second removes the reward, so the popup is next. The
// last two each miss one condition of the rent offer, the level or a finished race, and so fall
// through to car selection.
TEST_F(MainMenu, TheFirstPanelIsAWaitingOfferElseCarSelection) {
    // A daily reward waits: a streak started yesterday.
    const auto daily = [] {
        PlayerPrefs::SetInt("price_index", 0);
        // Stamped before the clock is moved, so the stamp reads as one day old. The other way
        // round it would carry the shifted time and no reward would be due.
        KL_Time::Instance()->SetTimeSignature("daily_reward");
        KL_Time::SetClockOffset(KL_Time::kTicksPerDay);
    };
    struct Case {
        const char* name;
        int level, runs;
        bool dailyWaits, unlockSeen;
        const char* panel;
    } cases[] = {
        {"daily first", 2, 0, true, false, "Daily Reward"},
        {"then the unlock popup", 2, 0, false, false, "Unlock Popup"},
        {"low level", 4, 1, false, true, "Car Selection"},
        {"no race yet", 5, 0, false, true, "Car Selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetLevel(c.level);
        // Undoes the 99 that SetUp stored to keep the popup away.
        if (!c.unlockSeen) PlayerPrefs::SetInt("unlock_level_handled", 0);
        if (c.dailyWaits) daily();
        KL_Time::Instance()->SessionGameplayRunTimes = c.runs;
        Load();
        // The offset is static and would shift the clock for later rows. It can go back now, since
        // the panel was chosen during Load.
        KL_Time::SetClockOffset(0);
        EXPECT_TRUE(Shown(c.panel));
        TearDown();
    }
}

TEST_F(MainMenu, AfterARaceFromLevelSixHalfTheMenusOpenOnTheRentOffer) {
    // Level index 5 after a race: a draw of 1 opens the rent offer (a car qualifies at this
    // level), a draw of 0 car selection; both happen over a few seeds.
    std::set<std::string> opened;
    for (int seed = 1; seed <= 10; ++seed) {
        SetUp();
        SetLevel(5);
        KL_Time::Instance()->SessionGameplayRunTimes = 1;
        // The draw happens while the menu opens, so the seed has to be set before Load.
        engine::Random::InitState(seed);
        Load();
        if (Shown("Car Rental")) opened.insert("rent");
        if (Shown("Car Selection")) opened.insert("cars");
        TearDown();
    }
    // Only the presence of both outcomes is required, not an even split, which ten seeds could not
    // show.
    EXPECT_EQ(opened, (std::set<std::string>{"cars", "rent"}));
}

// EnableMenu must switch off every other panel as well as raise its own. Each panel is raised in
// turn with the previous one still up, so a panel left out of the switching shows as a count of 2.
TEST_F(MainMenu, PanelsSwitchSoExactlyOneIsUp) {
    auto* m = Load();
    const std::vector<engine::Ref<engine::GameObject>*> panels{
        &m->optionsMenu,        &m->carSelectionMenu, &m->missionSelectionMenu, &m->modsSelectionMenu,
        &m->sceneSelectionMenu, &m->loadingScreen,    &m->modeSelectionMenu,    &m->dailyReward,
        &m->carRentalMenu,      &m->underPoweredMenu, &m->unlockPopup};
    for (auto* p : panels) {
        ASSERT_TRUE(*p);
        m->EnableMenu(p->Get());
        int up = 0;
        for (auto* q : panels) up += (*q)->activeSelf() ? 1 : 0;
        EXPECT_EQ(up, 1);
        EXPECT_TRUE((*p)->activeSelf());
    }
    // Opening the garage shows the best scores, one-way, two-way, time attack, bomb.
    PlayerPrefs::SetInt("bestScoreOneWay", 1234);
    PlayerPrefs::SetInt("bestScoreBomb", 77);
    // The loop ended on the unlock popup; the garage button can be found only with car selection
    // up again.
    m->EnableMenu(m->carSelectionMenu.Get());
    ASSERT_TRUE(ui::UI::ClickObject("GarageButton"));
    EXPECT_TRUE(m->modsSelectionMenu->activeSelf());
    EXPECT_EQ(m->bestScoreOneWay->text, "BEST SCORE\n1234");
    // A mode never played has no stored score and shows 0 rather than an empty line.
    EXPECT_EQ(m->bestScoreTwoWay->text, "BEST SCORE\n0");
    EXPECT_EQ(m->bestScoreTimeLeft->text, "BEST SCORE\n0");
    EXPECT_EQ(m->bestScoreBomb->text, "BEST SCORE\n77");
}

// Two volumes act at different places: the music volume on the soundtrack's own source, the master
// volume on the listener that scales everything. Both are stored before Load because the menu
// applies them as it opens.
TEST_F(MainMenu, MenuMusicPlaysAtTheStoredVolumeAndFollowsItsSlider) {
    PlayerPrefs::SetFloat("MusicVolume", 0.6f);
    PlayerPrefs::SetFloat("MasterVolume", 0.8f);
    auto* m = Load();
    ASSERT_TRUE(m->mainMenuSoundtrack);
    auto* music = m->mainMenuSoundtrack.Get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    // The music must keep playing even while the listener is paused.
    EXPECT_TRUE(music->ignoreListenerPause);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_FLOAT_EQ(audio::AudioListener::volume, 0.8f);

    ASSERT_TRUE(ui::UI::ClickObject("OptionsButton"));
    auto* options = KL_UIOptionsManager::Instance();
    ASSERT_NE(options, nullptr);
    // Moving the slider must reach both the playing source and the store at once, with no confirm
    // step.
    options->musicVolume->SetValue(0.2f);
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume", 0), 0.2f);
    ASSERT_TRUE(ui::UI::ClickObject("OptionsBackButton"));
    EXPECT_TRUE(Shown("Car Selection"));
}

TEST_F(MainMenu, EnterPressesTheRaceButtonAndClicksSound) {
    Load();
    input::Input::InjectKey("Return", true);
    Runtime::RunFrames(1);
    // The key is down for exactly one frame, and the release is injected before the next, so one
    // press cannot count again on the panel that has just opened.
    input::Input::InjectKey("Return", false);
    EXPECT_TRUE(Shown("Mode Selection"));
    Runtime::RunFrames(1);
    ASSERT_TRUE(ui::UI::ClickObject("ModeBackButton"));
    EXPECT_TRUE(Shown("Car Selection"));
    // The click made its own sound on the camera, which goes once played.
    auto* click = Runtime::Find("click");
    ASSERT_NE(click, nullptr);
    // The sound object hangs two levels below the camera, under a parent of its own, hence the
    // double step up.
    EXPECT_EQ(click->transform().parent()->parent()->gameObject()->name, "Main Camera");
    EXPECT_TRUE(click->GetComponent<audio::AudioSource>()->isPlaying());
    Runtime::RunFrames(10);
    EXPECT_EQ(Runtime::Find("click"), nullptr);
}

}  // namespace

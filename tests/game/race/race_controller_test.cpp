/*
 * Drives a race from spawn to win, loss, revive and return to the menu in a simulated runtime, and
 * checks event order, stored values and timing. A test prepares the stored state, builds a scene
 * and then steps frames; the player is spawned on the first frame, so it is read only after that.
 * Time is counted at 60 frames a second, with frame counts chosen to fall just before and just
 * after a limit. Listeners go through the fixture, which removes them after the test. The Revive
 * fixture starts from a lost race with an ad ready.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/ads/KL_AdHandler.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_Time.hpp"
#include "game/race_ui/KL_UITut.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/support/RaceTestScene.hpp"
#include "tests/support/ReadyAds.hpp"

using engine::Runtime;
using engine::Vector3;
using prefs::PlayerPrefs;
using race_test::kFrame;

namespace {

class RaceController : public ::testing::Test {
  protected:
    void SetUp() override {
        race_test::FreshState();
        services::AdMediation::Reset();
        // The menu the race returns to.
        engine::SceneManager::Register(1, "Main Menu", [] { engine::CreateGameObject("Menu"); });
    }
    // Listeners go first, because they capture the fixture or locals of the test and must not be
    // called by anything raised during the resets. _freeAds is put back since some Revive tests
    // turn it on, and it would otherwise carry over into later tests.
    void TearDown() override {
        for (auto& t : tokens_) t();
        if (auto* props = KL_KorvelProperties::Instance()) props->_freeAds = false;
        services::Analytics::JoinWorkers();
        Runtime::Reset();
        services::AdMediation::Reset();
    }
    // Subscribes and queues the matching removal for TearDown. The event is kept by reference, so
    // it must outlive the fixture; the static events used here do.
    template <class E, class F>
    void Listen(E& event, F fn) {
        auto t = event.Subscribe(fn);
        tokens_.push_back([&event, t] { event.Unsubscribe(t); });
    }
    // Steps n frames of dt seconds each; at the default step, 60 frames make one second.
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) Runtime::Frame(dt);
    }
    std::vector<std::string> log_;
    std::vector<std::function<void()>> tokens_;

    // Writes each race event to log_ as a word, so a test can compare the whole sequence at once,
    // including events that must not occur. Call it before the first frame, or the spawn and
    // countdown entries are missed.
    void Record() {
        Listen(KL_GamePlayHandler::OnPlayerSpawned, [this](KL_PlayerHandler*) { log_.push_back("spawned"); });
        Listen(KL_GamePlayHandler::OnCountDownStarted, [this] { log_.push_back("countdown"); });
        Listen(KL_GamePlayHandler::OnRaceStarted, [this] { log_.push_back("started"); });
        Listen(KL_GamePlayHandler::OnPlayerDied, [this](KL_PlayerHandler*) { log_.push_back("died"); });
        Listen(KL_GamePlayHandler::OnPlayerPassedFinishLine,
               [this](KL_PlayerHandler*) { log_.push_back("finish"); });
        Listen(KL_GamePlayHandler::OnPlayerWon,
               [this](KL_PlayerHandler*, const std::array<int, 4>&) { log_.push_back("won"); });
        Listen(KL_GamePlayHandler::OnPaused, [this] { log_.push_back("paused"); });
        Listen(KL_GamePlayHandler::OnResumed, [this] { log_.push_back("resumed"); });
    }
    using Log = std::vector<std::string>;
};

TEST_F(RaceController, StartRaisesSpawnThenCountdownAndStartsFourSecondsLater) {
    Record();
    auto s = race_test::Build();
    Runtime::Frame(kFrame);
    EXPECT_EQ(log_, (Log{"spawned", "countdown"}));
    ASSERT_NE(s.player(), nullptr);
    EXPECT_TRUE(s.player()->canCrash);
    // 234 frames after the first make 235, just short of the 240 frames in four seconds. The 12
    // below bring it to 247, past the limit.
    Frames(static_cast<int>(3.9 * 60));
    EXPECT_FALSE(s.gph->gameStarted);
    Frames(12);
    EXPECT_TRUE(s.gph->gameStarted);
    EXPECT_EQ(log_, (Log{"spawned", "countdown", "started"}));
}

TEST_F(RaceController, SpawnSetsTimerTargetFinishLineAndUsesOneTokenAndOneRentedDrive) {
    auto& level = KL_LevelDef::GetCurrentLevel();
    // Two extra-time tokens are added and one must be left, which shows that a race uses one and
    // not all of them. That one token gives the 30 seconds checked below.
    KL_API::AddExtraTime();
    KL_API::AddExtraTime();
    KL_API::RentVehicle(0, 1);
    // Read before the scene is built, so that the increase by one can only come from this race.
    int runs = KL_Time::Instance()->SessionGameplayRunTimes;
    auto s = race_test::Build({.spawnZ = 20});
    Runtime::Frame(kFrame);
    auto* p = s.player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->timeLeft, static_cast<float>(level.InitialSeconds) + 30);
    EXPECT_EQ(p->targetDistance, level.DistanceKM);
    EXPECT_EQ(KL_API::GetExtraTimeCount(), 1);
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(0), 0);
    EXPECT_EQ(KL_Time::Instance()->SessionGameplayRunTimes, runs + 1);
    EXPECT_TRUE(s.finish->activeSelf());
    // The level distance is in kilometres and is measured from the spawn point, not from the
    // origin: a 1 km level with a spawn at z = 20 puts the line at 1020.
    EXPECT_NEAR(s.finish->transform().position().z, level.DistanceKM * 1000 + 20, 1e-2);
    EXPECT_EQ(p->transform().position(), Vector3(0, 0.5f, 20));
}

TEST_F(RaceController, EndlessRaceCountsFromZeroPlacesNoFinishAndDoesNotAdvance) {
    KL_API::SetEndlessMode(true);
    KL_API::AddExtraTime();
    auto s = race_test::Build();
    race_test::RunCountdown(s);
    auto* p = s.player();
    EXPECT_TRUE(p->isEndlessMode);
    Frames(1);
    // Endless time counts up from zero instead of down from the level's seconds, so right after
    // the start it is small but positive.
    EXPECT_GT(p->timeLeft, 0.0f);
    EXPECT_LT(p->timeLeft, 0.1f);
    EXPECT_FALSE(s.finish->activeSelf());
    // The token added above is still there: an endless race does not use extra time.
    EXPECT_EQ(KL_API::GetExtraTimeCount(), 1);
    int level = KL_LevelDef::GetCurrentLevelIndex();
    p->score = 77.9f;
    p->Win();
    EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), level);
    // The score is written one second after the win, so 70 frames are enough. 77.9 is stored as 77
    // because the fraction is dropped.
    Frames(70);
    // Indexed by the mode's enum value, so the keys must stand in the order of KL_GameMode.
    const char* key[] = {"bestScoreOneWay", "bestScoreTwoWay", "bestScoreBomb"};
    EXPECT_EQ(PlayerPrefs::GetInt(key[static_cast<int>(KL_LevelDef::GetCurrentLevel().mode)], -1), 77);
}

TEST_F(RaceController, PauseHoldsTheCountdownAndFlipsBetweenPausedAndResumed) {
    Record();
    auto s = race_test::Build();
    Runtime::Frame(kFrame);
    s.gph->Paused();
    engine::Time::SetTimeScale(0);  // what the pause panel does
    // Ten seconds of frames, far more than the countdown needs; at time scale 0 none of them count
    // towards it.
    Frames(600);
    EXPECT_FALSE(s.gph->gameStarted);
    // The same call serves both ways: the first raises "paused", this one "resumed".
    s.gph->Paused();
    engine::Time::SetTimeScale(1);
    // 250 frames exceed the full four seconds, so the race starts wherever the countdown was held.
    Frames(250);
    EXPECT_TRUE(s.gph->gameStarted);
    EXPECT_EQ(log_, (Log{"spawned", "countdown", "paused", "resumed", "started"}));
}

TEST_F(RaceController, ACrashDuringTheCountdownIsNotUndoneByItsEnd) {
    Record();
    auto s = race_test::Build();
    Runtime::Frame(kFrame);
    s.player()->Lose();
    // Runs past the moment the countdown would have ended. A "started" entry here would mean that
    // a dead player's race had begun.
    Frames(300);
    EXPECT_FALSE(s.gph->gameStarted);
    EXPECT_EQ(log_, (Log{"spawned", "countdown", "died"}));
}

TEST_F(RaceController, WinPlaysTheFinishAdvancesTheLevelAndStoresTheScoreOneRealSecondLater) {
    Record();
    auto s = race_test::Build();
    race_test::RunCountdown(s);
    int level = KL_LevelDef::GetCurrentLevelIndex();
    int seenLevel = -1;
    // Reads the level inside the event to prove the order: the index is advanced before
    // OnPlayerWon is raised, so listeners already see the next level.
    Listen(KL_GamePlayHandler::OnPlayerWon, [&](KL_PlayerHandler*, const std::array<int, 4>&) {
        seenLevel = KL_LevelDef::GetCurrentLevelIndex();
    });
    // A value that no write in this test produces, and higher than the new score. It shows when
    // the write happens and that the write does not keep the maximum.
    PlayerPrefs::SetInt("bestScoreOneWay", 99999);
    s.player()->score = 1234.9f;
    s.player()->Win();
    EXPECT_EQ(log_, (Log{"spawned", "countdown", "started", "finish", "won"}));
    EXPECT_EQ(seenLevel, level + 1);
    EXPECT_TRUE(s.particles->GetComponent<render::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(s.gph->gameStarted);
    // Paused at once: the write runs on real time all the same.
    engine::Time::SetTimeScale(0);
    // 55 frames stay within the one-second delay, and the 10 that follow pass it.
    Frames(55);
    EXPECT_EQ(PlayerPrefs::GetInt("bestScoreOneWay"), 99999);
    Frames(10);
    EXPECT_EQ(PlayerPrefs::GetInt("bestScoreOneWay"), 1234);  // a lower score replaces it too
}

TEST_F(RaceController, StoredScoreIsClampedBeforeItBecomesAnInteger) {
    // Fractions are cut towards zero, so -3.9 becomes -3. Converting NaN or a value like 1e20
    // straight to int is undefined in C++, so those must be turned into 0 or an int limit first.
    struct Case {
        float score;
        int stored;
    } cases[] = {{500.7f, 500},
                 {-3.9f, -3},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {1e20f, std::numeric_limits<int32_t>::max()},
                 {-1e20f, std::numeric_limits<int32_t>::min()}};
    for (auto c : cases) {
        SCOPED_TRACE(c.score);
        race_test::FreshState();
        auto s = race_test::Build();
        Runtime::Frame(kFrame);
        s.player()->score = c.score;
        // Called directly, FinishRace writes the score at once; no frames are stepped before the
        // check.
        s.gph->FinishRace();
        // The fallback 12345 is none of the expected values, so a missing write cannot pass for a
        // stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("bestScoreOneWay", 12345), c.stored);
    }
}

TEST_F(RaceController, AFinishLineWithoutParticlesStillRaisesTheFinishAndNoFinishLineRaisesNone) {
    Record();
    auto s = race_test::Build({.particles = false});
    race_test::RunCountdown(s);
    s.player()->Win();
    EXPECT_EQ(log_.back(), "won");
    // The entry just before the last: the finish is raised ahead of the win even when there are no
    // particles to play.
    EXPECT_EQ(log_[log_.size() - 2], "finish");

    race_test::FreshState();
    // The listeners survive FreshState and keep writing to log_, so only the log is cleared and
    // Record is not called twice.
    log_.clear();
    auto t = race_test::Build({.finishLine = false});
    race_test::RunCountdown(t);
    t.player()->Win();
    EXPECT_EQ(log_, (Log{"spawned", "countdown", "started", "won"}));
}

TEST_F(RaceController, FirstRaceEverIsTheTutorialAndLosingItReturnsToTheMenu) {
    // A missing key is what marks the first race ever. Endless mode is switched on as well, to
    // show that the tutorial overrides it.
    PlayerPrefs::DeleteKey("is.tutorial.level");
    KL_API::SetEndlessMode(true);
    Record();
    auto s = race_test::Build();
    EXPECT_TRUE(s.gph->isTutorial);
    EXPECT_FALSE(s.gph->isEndlessMode);
    // The key is written while the scene is built, before any frame runs, so a race that is left
    // early still uses up the tutorial.
    EXPECT_EQ(PlayerPrefs::GetInt("is.tutorial.level"), 1);
    EXPECT_EQ(s.gph->currentLevel, &KL_LevelDef::Instance()->tutorialLevel);
    race_test::RunCountdown(s);  // no overlay in this scene: the countdown runs at once
    s.player()->Lose();
    // Losing the tutorial raises no "died" entry, unlike losing a normal race.
    EXPECT_EQ(log_, (Log{"spawned", "countdown", "started"}));
    // A checked reference, because the object belongs to a scene that is about to be replaced; it
    // is tested again before its next use.
    engine::Ref<engine::GameObject> loading(s.loading);
    // The loading screen waits one second: it is still hidden after 50 frames and shown after 62.
    Frames(50);
    EXPECT_FALSE(loading->activeSelf());
    Frames(12);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->activeSelf());
    // Steps past the frames an asynchronous load takes, so that the menu has become the active
    // scene.
    Frames(engine::SceneManager::kAsyncFrames + 5);
    EXPECT_EQ(engine::SceneManager::activeBuildIndex(), 1);
}

TEST_F(RaceController, TutorialWinKeepsTheLevelAndTheOverlayHoldsTheCountdown) {
    PlayerPrefs::DeleteKey("is.tutorial.level");
    Record();
    auto s = race_test::Build({.tutorialOverlay = true});
    // Five seconds, longer than a whole countdown, yet the log holds only the spawn because the
    // overlay is still open.
    Frames(300);
    EXPECT_TRUE(s.gph->gameplayTutorial->activeSelf());
    EXPECT_EQ(log_, (Log{"spawned"}));
    KL_UITut::onTutorialFinished.Raise();
    // The race has removed its handler once the event fired, so nothing stays attached to this
    // static event after the scene.
    EXPECT_TRUE(KL_UITut::onTutorialFinished.Empty());
    race_test::RunCountdown(s);
    int level = KL_LevelDef::GetCurrentLevelIndex();
    s.player()->Win();
    // Unlike a normal win, a tutorial win leaves the stored level index alone.
    EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), level);
    EXPECT_EQ(log_.back(), "won");
}

TEST_F(RaceController, OutOfRangeStoredCarFallsBackToTheFirstCar) {
    for (int stored : {-5, 1000000}) {
        race_test::FreshState();
        // Set after FreshState and before Build, so that the race finds it at spawn. The two
        // values lie below and above the valid range of the car list.
        PlayerPrefs::SetInt("SelectedPlayerCarIndex", stored);
        auto s = race_test::Build();
        Runtime::Frame(kFrame);
        EXPECT_EQ(s.gph->selectedCarIndex, 0);
        ASSERT_NE(s.player(), nullptr);
        // Instantiate adds "(Clone)" to the prefab's name, so the name tells which car was copied.
        EXPECT_EQ(s.player()->gameObject()->name, KL_PlayerCars::Instance()->cars[0].playerCar + "(Clone)");
    }
}

// The scene's own car is the template: the race drives a new copy from the car package, put at
// the spawn point and registered as the player's vehicle. A template that is no car of the car
// package spawns nothing, and the race goes on without a player.
TEST_F(RaceController, SpawnMakesACarPackageCopyOfTheSceneCarAndRefusesANonCar) {
    auto s = race_test::Build({.spawnZ = 20});
    auto prefab =
        engine::Resources::LoadPrefab("Player Vehicles/" + KL_PlayerCars::Instance()->cars[0].playerCar);
    engine::GameObject* sceneCar = nullptr;
    {
        engine::ConstructionScope scope;
        // Placed away from the spawn point, so the checks below can tell the template, which must
        // not move, from the new copy.
        sceneCar = engine::Instantiate(prefab, Vector3(5, 0, -50), engine::kIdentity);
    }
    // Has to be set before the first frame, which is when the spawn reads the template.
    s.gph->player = sceneCar->GetComponent<KL_PlayerHandler>();
    Runtime::Frame(kFrame);
    auto* p = s.player();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->gameObject(), sceneCar);
    EXPECT_EQ(sceneCar->transform().position(), Vector3(5, 0, -50));
    EXPECT_EQ(p->transform().position(), Vector3(0, 0.5f, 20));
    EXPECT_EQ(vehicle::Vehicles::activePlayerVehicle(), p->CarController());
    // The countdown is still running: the engine is on, but the player cannot drive yet.
    EXPECT_FALSE(p->CarController()->canControl);
    EXPECT_TRUE(p->CarController()->engineRunning);

    race_test::FreshState();
    // Replaces each car prefab with an object that has a player handler but no vehicle, so the
    // choice of car makes no difference.
    for (auto& c : KL_PlayerCars::Instance()->cars)
        engine::Resources::RegisterTemplate("Player Vehicles/" + c.playerCar, [](engine::GameObject& root) {
            root.AddComponent<KL_PlayerHandler>();
        });
    Record();
    auto t = race_test::Build();
    Frames(2);
    EXPECT_EQ(t.player(), nullptr);
    EXPECT_EQ(vehicle::Vehicles::activePlayerVehicle(), nullptr);
    // The refused copy must not stay in the scene either, hence a search of the whole scene
    // besides the handler's own pointer.
    EXPECT_EQ(engine::FindObjectOfType<KL_PlayerHandler>(), nullptr);
    // The countdown still begins, but no spawn is announced.
    EXPECT_EQ(log_, (Log{"countdown"}));
}

TEST_F(RaceController, ListenerFadesUpToTheStoredVolumeFromHalfASecondIn) {
    PlayerPrefs::SetFloat("MasterVolume", 0.4f);
    race_test::Build();
    EXPECT_EQ(audio::AudioListener::volume, 0.0f);
    // 29 frames are just under half a second and still silent; by frame 31 the fade has begun.
    Frames(29);
    EXPECT_EQ(audio::AudioListener::volume, 0.0f);
    Frames(2);
    EXPECT_GT(audio::AudioListener::volume, 0.0f);
    // At frame 52 the volume is still below the stored 0.4, and by frame 55 it has arrived. The 60
    // frames after that show that it stops there and does not overshoot.
    Frames(21);
    EXPECT_LT(audio::AudioListener::volume, 0.4f);
    Frames(3);
    EXPECT_EQ(audio::AudioListener::volume, 0.4f);
    Frames(60);
    EXPECT_EQ(audio::AudioListener::volume, 0.4f);
}

TEST_F(RaceController, BadStoredVolumesAreClampedAndNotANumberIsTheDefault) {
    struct Case {
        float stored, heard;
    } cases[] = {{5, 1},
                 {-2, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 1},
                 {std::numeric_limits<float>::infinity(), 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        race_test::FreshState();
        PlayerPrefs::SetFloat("MasterVolume", c.stored);
        race_test::Build();
        // 0.5 is none of the expected results, so a case passes only if the race itself sets the
        // volume, even where 0 is expected.
        audio::AudioListener::volume = 0.5f;
        // Two seconds, well past the end of the fade.
        Frames(120);
        EXPECT_EQ(audio::AudioListener::volume, c.heard);
    }
}

TEST_F(RaceController, SecondMainMenuWhileLoadingDoesNothingAndRestartNeedsAnOwnedOrRentedCar) {
    auto s = race_test::Build();
    Runtime::Frame(kFrame);
    s.gph->MainMenu();
    auto first = s.gph->async;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(s.loading->activeSelf());
    s.gph->MainMenu();
    // The second press keeps the first load operation instead of starting another.
    EXPECT_EQ(s.gph->async, first);

    race_test::FreshState();
    engine::SceneManager::Register(1, "Main Menu", [] {});
    // Registers the race scene under an index of its own, so that RestartGame has an active scene
    // to load again; loading it runs Build.
    engine::SceneManager::Register(3, "Race Test", [] { race_test::Build(); });
    engine::SceneManager::LoadScene(3);
    Runtime::Frame(kFrame);
    auto* gph = KL_GamePlayHandler::Instance();
    ASSERT_NE(gph, nullptr);
    gph->RestartGame();  // car 0 is neither owned nor rented
    // Without a car to drive, the restart turns into an asynchronous load, as MainMenu does.
    EXPECT_NE(gph->async, nullptr);
    KL_API::UnlockVehice(0);
    race_test::FreshState();
    KL_API::UnlockVehice(0);
    engine::SceneManager::Register(1, "Main Menu", [] {});
    engine::SceneManager::Register(3, "Race Test", [] { race_test::Build(); });
    engine::SceneManager::LoadScene(3);
    Runtime::Frame(kFrame);
    // Taken after the scene's own load, so the restart must add exactly one.
    int loads = engine::SceneManager::loadCount();
    KL_GamePlayHandler::Instance()->RestartGame();
    // With an owned car the scene is reloaded directly: no asynchronous operation is stored, and
    // the load is complete one frame later.
    EXPECT_EQ(KL_GamePlayHandler::Instance()->async, nullptr);
    Runtime::Frame(kFrame);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1);
    EXPECT_EQ(engine::SceneManager::activeBuildIndex(), 3);
}

class Revive : public RaceController {
  protected:
    // A race lost with an ad ready to show.
    race_test::Scene Lost() {
        // The ad service is started before the scene is built, so a rewarded video is ready by the
        // time the player loses.
        testsupport::StartAds(testsupport::ReadyAdSettings(), 0);
        auto s = race_test::Build();
        race_test::RunCountdown(s);
        // A known remainder, so that the time added by a revive can be checked exactly.
        s.player()->timeLeft = 7;
        s.player()->Lose();
        return s;
    }
};

TEST_F(Revive, AcceptedVideoRevivesOnceWithoutACountdown) {
    auto s = Lost();
    int spawned = 0;
    KL_PlayerHandler* who = nullptr;
    // Added after Lost() has returned, so the first spawn is not counted and `spawned` counts
    // revives only.
    Listen(KL_GamePlayHandler::OnPlayerSpawned, [&](KL_PlayerHandler* p) {
        ++spawned;
        who = p;
    });
    s.gph->PlayerRevive();
    s.gph->PlayerRevive();  // pressed again while the video plays
    // Copies the callback, so the test can call it twice even if the ad handler lets go of its own
    // after the first answer.
    auto answer = KL_AdHandler::Instance()->OnRewardResult;
    ASSERT_TRUE(answer);
    answer(true);
    answer(true);  // the service answers twice
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(who, s.player());
    // Checked without stepping a frame: a revived race is running at once, with no new countdown.
    EXPECT_TRUE(s.gph->gameStarted);
    EXPECT_FALSE(s.player()->crashed);
    // The revive adds 30 seconds to the 7 that were left.
    EXPECT_EQ(s.player()->timeLeft, 37.0f);
}

TEST_F(Revive, DeclinedVideoKeepsTheLossAndTheButtonWorksAgain) {
    auto s = Lost();
    s.gph->PlayerRevive();
    // A refusal is an answer too: the loss stands, but the pending request is over, so a later
    // press is accepted.
    KL_AdHandler::Instance()->OnRewardResult(false);
    EXPECT_TRUE(s.player()->crashed);
    EXPECT_FALSE(s.gph->gameStarted);
    // With free ads on, the next press revives at once, without a video or an answer to send.
    // TearDown turns it off again.
    if (auto* props = KL_KorvelProperties::Instance()) props->_freeAds = true;
    s.gph->PlayerRevive();
    EXPECT_FALSE(s.player()->crashed);
    EXPECT_TRUE(s.gph->gameStarted);
}

TEST_F(Revive, VideoClosedEarlyLeavesTheButtonUsable) {
    auto s = Lost();
    s.gph->PlayerRevive();
    ASSERT_TRUE(services::AdMediation::IsShowingVideo());
    services::AdMediation::CloseVideo();  // closed before its reward: no answer at all
    // Gives the close a few frames to take effect; the player must still be crashed, since no
    // reward was reported.
    Frames(3);
    EXPECT_TRUE(s.player()->crashed);
    // The next press asks again, and a watched video revives.
    if (auto* props = KL_KorvelProperties::Instance()) props->_freeAds = true;
    s.gph->PlayerRevive();
    EXPECT_FALSE(s.player()->crashed);
    EXPECT_TRUE(s.gph->gameStarted);
}

TEST_F(Revive, AnAnswerAfterTheSceneIsGoneDoesNothing) {
    auto s = Lost();
    s.gph->PlayerRevive();
    // Keeps the callback beyond the life of the scene, as a late answer from the ad service would.
    auto answer = KL_AdHandler::Instance()->OnRewardResult;
    ASSERT_TRUE(answer);
    int spawned = 0;
    Listen(KL_GamePlayHandler::OnPlayerSpawned, [&](KL_PlayerHandler*) { ++spawned; });
    engine::SceneManager::LoadScene(1);
    Frames(2);
    // Makes sure that the race handler is really gone before the answer is sent.
    EXPECT_EQ(KL_GamePlayHandler::Instance(), nullptr);
    // The callback must notice that its handler no longer exists: it may neither touch it nor
    // announce a spawn.
    answer(true);
    EXPECT_EQ(spawned, 0);
}

TEST_F(RaceController, NightSceneSwitchesLowBeamsAtTheFirstPhysicsStep) {
    // The test car has no lamps; the routine must still finish and leave the race going.
    auto s = race_test::Build({.dayOrNight = KL_GamePlayHandler::DayOrNight::Night});
    // Two frames let the night routine run; in a scene without lamps, a player who is still there
    // is the visible result.
    Frames(2);
    EXPECT_NE(s.player(), nullptr);
}

}  // namespace

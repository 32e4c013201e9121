// Whole day races through the real content and traffic, driven flat out by the lane-changing
// test driver: most seeds reach the finish without a crash, pass traffic closely enough to count
// near misses and build combos, and are paid what the race record earned.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "game/content/Content.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/support/ContentFixture.hpp"
#include "tests/support/LaneDriver.hpp"

using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

struct DriveResult {
    std::string state;
    float distance = 0, score = 0, kmPerHour = 0;
    int nearMisses = 0, maxCombo = 0, laneChanges = 0, coinsPaid = 0;
    std::array<int, 4> rewards{};
};

class DriverRace : public testsupport::ContentFixture<> {
  protected:
    DriveResult Drive(int levelIndex, unsigned seed) {
        PlayerPrefs::SetInt("is.tutorial.level", 1);
        PlayerPrefs::SetInt("Level.Index", levelIndex);
        engine::Random::InitState(seed);
        const int coins = KL_API::GetCurrency();
        engine::SceneManager::LoadScene("Race Day");
        Runtime::Frame(1.0 / 60);
        auto* driver = testsupport::LaneDriver::Attach();
        int frames = 0;
        for (; frames < 60 * 150; ++frames) {
            Runtime::Frame(1.0 / 60);
            const std::string s = content::RaceState();
            if (s == "won" || s == "lost") break;
        }
        DriveResult r;
        r.state = content::RaceState();
        auto* gph = KL_GamePlayHandler::Instance();
        if (KL_PlayerHandler* p = gph ? gph->player.Get() : nullptr) {
            r.distance = p->distance;
            r.score = p->score;
            r.nearMisses = p->nearMisses;
            r.maxCombo = p->maxCombo;
            r.rewards = p->Rewards();
        }
        r.laneChanges = driver->stats.laneChanges;
        r.kmPerHour =
            driver->stats.drivenFrames > 0 ? r.distance / (driver->stats.drivenFrames / 60.0f / 3600.0f) : 0;
        r.coinsPaid = KL_API::GetCurrency() - coins;
        std::printf(
            "[ driver ] level %d seed %u: %s %.2f km at %.0f km/h, %d near misses, best combo %d, "
            "score %.0f, %d lane changes, %d coins\n",
            levelIndex + 1, seed, r.state.c_str(), r.distance, r.kmPerHour, r.nearMisses, r.maxCombo, r.score,
            r.laneChanges, r.coinsPaid);
        return r;
    }
};

TEST_F(DriverRace, FinishesMostSeedsWithNearMissesCombosAndRewards) {
    const unsigned seeds[] = {1, 2, 3, 4, 5, 6};
    int won = 0, withCombo = 0, nearMisses = 0;
    float km = 0;
    for (unsigned seed : seeds) {
        SetUp();
        DriveResult r = Drive(3, seed);
        if (r.state == "won") {
            ++won;
            // A won race pays exactly its four rewards; the score has the near-miss bonuses in it.
            EXPECT_EQ(r.coinsPaid, r.rewards[0] + r.rewards[1] + r.rewards[2] + r.rewards[3])
                << "seed " << seed;
            EXPECT_EQ(r.rewards[1], r.nearMisses * 30) << "seed " << seed;
            EXPECT_GE(r.score, 100.0f * r.nearMisses) << "seed " << seed;
        } else {
            EXPECT_EQ(r.coinsPaid, 0) << "seed " << seed;
        }
        if (r.maxCombo >= 2) ++withCombo;
        nearMisses += r.nearMisses;
        km += r.distance;
        TearDown();
    }
    const int n = static_cast<int>(std::size(seeds));
    std::printf("[ driver ] %d of %d won, %.1f near misses per km, combos in %d races\n", won, n,
                km > 0 ? nearMisses / km : 0.0f, withCombo);
    EXPECT_GT(won, n / 2);
    EXPECT_GE(withCombo, n / 2);
    EXPECT_GT(nearMisses / km, 3.0f);
}

// The first race ever, with the car the first run selects: the tutorial's light traffic lets the
// lane driver through every time, and most blind weaves too (the throttle held, a steering key
// tapped on a fixed rhythm, whatever the road ahead holds).
class TutorialRace : public testsupport::ContentFixture<> {
  protected:
    // Runs the tutorial from its overlay to its end; `each` runs before every frame of the race.
    std::string Drive(unsigned seed, const std::function<void(double)>& each) {
        SetUp();
        PlayerPrefs::SetInt("SelectedPlayerCarIndex", 13);
        engine::Random::InitState(seed);
        engine::SceneManager::LoadScene("Tutorial");
        Runtime::Frame(1.0 / 60);
        for (int i = 0; i < 5; ++i) {
            input::Input::InjectKey("Return", true);
            Runtime::Frame(1.0 / 60);
            input::Input::InjectKey("Return", false);
            Runtime::Frame(1.0 / 60);
        }
        auto* gph = KL_GamePlayHandler::Instance();
        EXPECT_TRUE(gph && gph->isTutorial);
        std::string state;
        for (int f = 0; f < 60 * 120; ++f) {
            if (each) each(f / 60.0);
            Runtime::Frame(1.0 / 60);
            state = content::RaceState();
            if (state == "won" || state == "lost") break;
        }
        KL_PlayerHandler* p = gph ? gph->player.Get() : nullptr;
        std::printf("[ tutorial ] seed %u: %s at %.2f km, %d near misses\n", seed, state.c_str(),
                    p ? p->distance : 0.0f, p ? p->nearMisses : 0);
        TearDown();
        return state;
    }
};

TEST_F(TutorialRace, TheLaneDriverFinishesIt) {
    for (unsigned seed : {1u, 2u, 3u}) {
        bool attached = false;
        EXPECT_EQ(Drive(seed,
                        [&](double) {
                            if (!attached) testsupport::LaneDriver::Attach();
                            attached = true;
                        }),
                  "won")
            << "seed " << seed;
    }
}

TEST_F(TutorialRace, MostBlindWeavesFinishIt) {
    // Left, right, right, left: a 0.3 s tap every 1.25 s, over three lanes.
    const char* keys[] = {"Left", "Right", "Right", "Left"};
    auto weave = [&](double t) {
        input::Input::InjectKey("Up", true);
        const int beat = static_cast<int>(t / 1.25);
        const bool down = t - beat * 1.25 < 0.3;
        for (const char* k : {"Left", "Right"})
            input::Input::InjectKey(k, down && std::string_view(keys[beat % 4]) == k);
    };
    int won = 0;
    const unsigned seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (unsigned seed : seeds) won += Drive(seed, weave) == "won";
    EXPECT_GE(won, 5);
}

}  // namespace

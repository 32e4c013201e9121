/*
 * Exercises the per-frame rules of a race, such as the timer, distance, score, bomb, combo and
 * road recovery, and what winning, losing and reviving do to the player record. Apart from the
 * showroom test, each test starts a race, writes state at or near a limit straight into the
 * player, then runs frames or calls the player directly and compares fields. Wins and losses are
 * seen through static events, which Listen subscribes to and TearDown releases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/data/KL_API.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "tests/support/RaceCarFixture.hpp"
#include "tests/support/RaceTestScene.hpp"

using engine::Runtime;
using engine::Vector3;
using Mode = KL_GamePlayHandler::Mode;

namespace {

class PlayerRules : public ::testing::Test {
  protected:
    void SetUp() override { race_test::FreshState(); }
    void TearDown() override {
        // The handlers capture locals of the finished test by reference, so they are removed
        // before the runtime is reset.
        for (auto t : tokens_) t();
        Runtime::Reset();
    }

    // A level race that is running, its car at the spawn point.
    KL_PlayerHandler* Racing(Mode mode = Mode::OneWay) {
        scene = race_test::RunningRace(mode);
        EXPECT_TRUE(scene.gph->gameStarted);
        return scene.player();
    }
    void Frame(double dt = race_test::kFrame) { Runtime::Frame(dt); }

    // The stored function holds the event by reference, so the event must live until TearDown; the
    // static events used here do.
    template <class E, class F>
    void Listen(E& event, F fn) {
        auto t = event.Subscribe(fn);
        tokens_.push_back([&event, t] { event.Unsubscribe(t); });
    }

    race_test::Scene scene;
    std::vector<std::function<void()>> tokens_;
};

TEST_F(PlayerRules, TimerRunningOutInTheFrameTheDistanceIsReachedLosesOnTime) {
    auto* p = Racing();
    int won = 0, died = 0;
    Listen(KL_GamePlayHandler::OnPlayerWon, [&](KL_PlayerHandler*, const std::array<int, 4>&) { ++won; });
    Listen(KL_GamePlayHandler::OnPlayerDied, [&](KL_PlayerHandler*) { ++died; });
    // Less than one frame is left, so the timer runs out, and is held at 0, in the same frame that
    // meets the distance. The timer has to be decided first for the race to be lost without a win
    // being sent.
    p->timeLeft = 0.001f;
    p->distance = p->targetDistance;
    Frame();
    EXPECT_TRUE(p->crashed);
    EXPECT_EQ(p->timeLeft, 0.0f);
    EXPECT_EQ(won, 0);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(scene.gph->gameStarted);
    Frame();
    EXPECT_EQ(died, 1);  // a race ends once
}

TEST_F(PlayerRules, ReachingTheDistanceWins) {
    auto* p = Racing();
    int won = 0;
    Listen(KL_GamePlayHandler::OnPlayerWon, [&](KL_PlayerHandler*, const std::array<int, 4>&) { ++won; });
    p->distance = p->targetDistance;
    Frame();
    EXPECT_TRUE(p->crashed);
    EXPECT_EQ(won, 1);
    // Time left shows that the distance, not the timer, ended the race.
    EXPECT_GT(p->timeLeft, 0.0f);
}

TEST_F(PlayerRules, BonusLevelEndsOnlyOnTheTimerAndAWinItIs) {
    auto* p = Racing();
    p->isBonusLevel = true;
    int won = 0;
    Listen(KL_GamePlayHandler::OnPlayerWon, [&](KL_PlayerHandler*, const std::array<int, 4>&) { ++won; });
    p->distance = p->targetDistance + 5;
    Frame();
    EXPECT_FALSE(p->crashed);
    p->timeLeft = 0.001f;
    Frame();
    EXPECT_TRUE(p->crashed);
    EXPECT_EQ(p->timeLeft, 0.0f);
    EXPECT_EQ(won, 1);
    p->Revive();
    EXPECT_EQ(p->timeLeft, 0.0f);  // a bonus level's revive adds no time
}

TEST_F(PlayerRules, EndlessTimerCountsUpAndNothingEndsTheRace) {
    auto* p = Racing();
    p->isEndlessMode = true;
    // A timer at zero and a distance this far past the target would each end an ordinary race.
    // Sixty frames of 1/60 s bring the timer up to 1 s.
    p->timeLeft = 0;
    p->distance = 1e6f;
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(p->crashed);
    EXPECT_NEAR(p->timeLeft, 1.0f, 1e-3f);
}

// Speed exactly at a threshold counts; one-half of the high-speed threshold counts in the oncoming lanes.
TEST_F(PlayerRules, SpeedThresholdsCountFromExactlyTheThreshold) {
    const auto* props = KL_KorvelProperties::Instance();
    ASSERT_NE(props, nullptr);
    const float gain = static_cast<float>(props->_minimumSpeedForGainScore);
    const float high = static_cast<float>(props->_minimumSpeedForHighSpeed);
    // The limits come from the settings, and nextafter gives the largest float below each, so a >
    // in place of >= is caught. The fixed true and false values hold while the gain speed is below
    // the high speed and at least half of it. On a two-way road x = 0 still counts as oncoming and
    // 0.01 does not.
    struct Case {
        float speed;
        float x;
        Mode mode;
        bool score, highSpeed, oncoming;
    } cases[] = {
        {gain, 0, Mode::OneWay, true, gain >= high, false},
        {std::nextafter(gain, 0.0f), 0, Mode::OneWay, false, false, false},
        {high, 0, Mode::OneWay, true, true, false},
        {std::nextafter(high, 0.0f), 0, Mode::OneWay, true, false, false},
        {0.5f * high, 0, Mode::TwoWay, 0.5f * high >= gain, false, true},
        {0.5f * high, 0.01f, Mode::TwoWay, 0.5f * high >= gain, false, false},
        {0.5f * high, -3, Mode::OneWay, 0.5f * high >= gain, false, false},
        {std::nextafter(0.5f * high, 0.0f), -3, Mode::TwoWay, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " x " << c.x << " mode " << int(c.mode));
        // Totals add up over a race, so each case gets a new one; otherwise the > 0 checks would
        // see the previous row's gains.
        race_test::FreshState();
        auto* p = Racing(c.mode);
        race_car::Place(*p, Vector3(c.x, 0.5f, 0));
        race_car::SetSpeed(*p, c.speed);
        Frame();
        EXPECT_EQ(p->score > 0, c.score);
        EXPECT_EQ(p->highSpeedTotal > 0, c.highSpeed);
        EXPECT_EQ(p->highSpeedCurrent > 0, c.highSpeed);
        EXPECT_EQ(p->opposideDirectionTotal > 0, c.oncoming);
        if (c.score) {
            // One frame earns speed × seconds × 0.05: a speed of 80 gives about 0.067.
            EXPECT_NEAR(p->score, c.speed * (1.0f / 60) * 0.05f, 1e-4f);
        }
    }
}

TEST_F(PlayerRules, HighSpeedStretchRestartsWhenTheCarSlowsButTheTotalStays) {
    auto* p = Racing();
    race_car::SetSpeed(*p, 300);
    // Thirty frames make a 0.5 s stretch. One slow frame then clears the current stretch, while
    // the total keeps its 0.5.
    for (int i = 0; i < 30; ++i) Frame();
    race_car::SetSpeed(*p, 10);
    Frame();
    EXPECT_EQ(p->highSpeedCurrent, 0.0f);
    EXPECT_NEAR(p->highSpeedTotal, 0.5f, 1e-3f);
}

TEST_F(PlayerRules, BombArmsAboveEightyDrainsAtEightyRechargesAndExplodesAsAWin) {
    auto* p = Racing(Mode::Bomb);
    // This handle tests false once the bomb is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> bombRef(p->transform().Find("Bomb")->gameObject());
    int level = KL_LevelDef::GetCurrentLevelIndex();
    // Slow before arming: no drain.
    race_car::SetSpeed(*p, 50);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(p->bombTriggered);
    EXPECT_EQ(p->bombHealth, 100.0f);
    // The arming frame changes nothing else.
    race_car::SetSpeed(*p, 81);
    Frame();
    EXPECT_TRUE(p->bombTriggered);
    EXPECT_EQ(p->bombHealth, 100.0f);
    // Exactly 80 drains 10 per second.
    race_car::SetSpeed(*p, 80);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(p->bombHealth, 90.0f, 1e-3f);
    // Above 80 recharges 5 per second, up to 100.
    race_car::SetSpeed(*p, 200);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(p->bombHealth, 95.0f, 1e-3f);
    // Two seconds at 5 per second would add 10 to 95, so health must be held at 100.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(p->bombHealth, 100.0f);
    // Drained to 0: the explosion removes the bomb and wins the race, paid and advancing the level.
    int won = 0;
    Listen(KL_GamePlayHandler::OnPlayerWon, [&](KL_PlayerHandler*, const std::array<int, 4>&) { ++won; });
    race_car::SetSpeed(*p, 0);
    // One frame drains 10 / 60, about 0.167, which is more than is left, so health must stop at 0
    // and not go negative.
    p->bombHealth = 0.1f;
    Frame();
    EXPECT_EQ(p->bombHealth, 0.0f);
    EXPECT_TRUE(p->crashed);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), level + 1);
    Frame();
    EXPECT_FALSE(bombRef);
}

TEST_F(PlayerRules, ComboEndsWhenComboTimeReachesExactlyTwoSeconds) {
    auto* p = Racing();
    p->combo = 5;
    // Quarter seconds are exact in binary, so 1.5 + 0.25 + 0.25 is exactly 2 and needs no
    // tolerance. The combo survives 1.75 and ends on reaching 2, not past it.
    p->comboTime = 1.5f;
    Frame(0.25);
    EXPECT_EQ(p->combo, 5);
    EXPECT_EQ(p->comboTime, 1.75f);
    Frame(0.25);
    EXPECT_EQ(p->comboTime, 2.0f);
    EXPECT_EQ(p->combo, 0);
}

TEST_F(PlayerRules, RoadRecoveryJustPastTenMetresAndTheJumpCountsAsDriven) {
    auto* p = Racing();
    // Positions are compared exactly below, so the car must not drift or fall between frames.
    race_car::Freeze(*p);
    race_car::Place(*p, Vector3(10, 0.5f, 50));
    Frame();
    EXPECT_EQ(p->transform().position(), Vector3(10, 0.5f, 50));
    // Recovery puts the car at x 0, height 2.5 and 15 m further on, so z 50 becomes 65, and clears
    // its rotation.
    race_car::Place(*p, Vector3(-10.01f, 0.5f, 50));
    Frame();
    EXPECT_EQ(p->transform().position(), Vector3(0, 2.5f, 65));
    EXPECT_EQ(p->transform().rotation(), engine::Quaternion(1, 0, 0, 0));
    float before = p->distance;
    Frame();
    // The frame after recovery measures from where the car left the road: the root of 10.01² + 2²
    // + 15² is about 18.14 m, or 0.0181 km.
    const float jump = glm::length(Vector3(0, 2.5f, 65) - Vector3(-10.01f, 0.5f, 50)) / 1000.0f;
    EXPECT_NEAR(p->distance - before, jump + 0.0f, 1e-5f);
    // Being more than 10 m up also triggers the recovery, even at x 0.
    race_car::Place(*p, Vector3(0, 10.01f, 80));
    Frame();
    EXPECT_EQ(p->transform().position(), Vector3(0, 2.5f, 95));
}

TEST_F(PlayerRules, NoDistanceBelowTheLineButThePreviousPositionFollows) {
    auto* p = Racing();
    // The move from -40 to 0.05 adds nothing, but the previous position still follows. If it
    // stayed at -40, the last move would add 0.05005 km instead of 0.01.
    race_car::Place(*p, Vector3(0, 0.5f, -40));
    Frame();
    EXPECT_EQ(p->distance, 0.0f);
    race_car::Place(*p, Vector3(0, 0.5f, 0.05f));
    Frame();
    EXPECT_EQ(p->distance, 0.0f);
    EXPECT_EQ(p->previousPosition, Vector3(0, 0.5f, 0.05f));
    race_car::Place(*p, Vector3(0, 0.5f, 10.05f));
    Frame();
    EXPECT_NEAR(p->distance, 0.01f, 1e-6f);
}

TEST_F(PlayerRules, RewardsAreRoundedDownEachAndCreditedOneByOne) {
    auto* p = Racing();
    const auto* props = KL_KorvelProperties::Instance();
    ASSERT_EQ(props->_totalDistanceMoneyMP, 360);
    ASSERT_EQ(props->_totalNearMissMoneyMP, 30);
    ASSERT_EQ(props->_totalOverspeedMoneyMP, 20);
    ASSERT_EQ(props->_totalOppositeDirectionMP, 30);
    p->distance = 2.5f;
    p->targetDistance = 100;
    p->nearMisses = 7;
    p->highSpeedTotal = 31.5f;
    p->opposideDirectionTotal = 12.05f;
    int coinsBefore = KL_API::GetCurrency();
    int changes = 0;
    std::array<int, 4> seen{};
    Listen(KL_API::OnPlayerCoinsChanged, [&] { ++changes; });
    Listen(KL_GamePlayHandler::OnPlayerWon,
           [&](KL_PlayerHandler*, const std::array<int, 4>& s) { seen = s; });
    // The record gives 2.5 × 360 = 900, 7 × 30 = 210, 31.5 × 20 = 630 and 12.05 × 30 = 361.5, cut
    // to 361. That is 2101 in all, paid in four credits.
    p->Win();
    EXPECT_EQ(seen, (std::array<int, 4>{900, 210, 630, 361}));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(KL_API::GetCurrency(), coinsBefore + 2101);
    // A broken record pays nothing rather than garbage.
    p->distance = std::nanf("");
    // 1e30 × 20 does not fit in an int, and C++ leaves such a conversion undefined, so the value
    // must be limited first. NaN needs its own handling, because it compares false with both
    // limits.
    p->highSpeedTotal = 1e30f;
    auto r = p->Rewards();
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[2], std::numeric_limits<int32_t>::max());
}

TEST_F(PlayerRules, ReviveKeepsEveryStatisticAndDrivesOnFromTheCentre) {
    auto* p = Racing(Mode::Bomb);
    p->score = 1234;
    p->distance = 0.7f;
    p->combo = 3;
    p->maxCombo = 9;
    p->nearMisses = 11;
    p->highSpeedTotal = 4;
    p->opposideDirectionTotal = 2;
    p->bombTriggered = true;
    p->bombHealth = 42;
    p->timeLeft = 5;
    race_car::Place(*p, Vector3(3, 0.5f, 300));
    // No frame runs in this test after the values are set, so a difference can come only from Lose
    // or Revive. The timer gains 30 s, from 5 to 35, and the car keeps its z of 300.
    p->Lose();
    EXPECT_TRUE(p->crashed);
    p->Revive();
    EXPECT_FALSE(p->crashed);
    EXPECT_TRUE(p->canCrash);
    EXPECT_EQ(p->timeLeft, 35.0f);
    EXPECT_EQ(p->transform().position(), Vector3(0, 1, 300));
    EXPECT_EQ(p->score, 1234.0f);
    EXPECT_EQ(p->distance, 0.7f);
    EXPECT_EQ(p->combo, 3);
    EXPECT_EQ(p->maxCombo, 9);
    EXPECT_EQ(p->nearMisses, 11);
    EXPECT_EQ(p->highSpeedTotal, 4.0f);
    EXPECT_EQ(p->opposideDirectionTotal, 2.0f);
    EXPECT_TRUE(p->bombTriggered);
    EXPECT_EQ(p->bombHealth, 42.0f);
}

TEST_F(PlayerRules, NothingRunsWithoutARaceController) {
    engine::GameObject* car = nullptr;
    {
        engine::ConstructionScope scope;
        car = engine::CreateGameObject("Showroom Car");
        car->AddComponent<KL_PlayerHandler>();
    }
    auto* p = car->GetComponent<KL_PlayerHandler>();
    // Fast enough to score in a race, so an unchanged score and timer show that the rules are
    // idle.
    race_car::SetSpeed(*p, 200);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(p->timeLeft, 100.0f);
    EXPECT_EQ(p->score, 0.0f);
    ASSERT_NE(car->transform().Find("All Audio Sources/Horn"), nullptr);
    // Shown again in the showroom: still one horn.
    car->SetActive(false);
    // Activating the car again must reuse the horn; a second one would raise the child count to 2.
    car->SetActive(true);
    EXPECT_EQ(car->transform().Find("All Audio Sources")->childCount(), 1);
}

}  // namespace

/*
 * Drives a player car through near misses, crashes, headlight flashes and horn use, and checks
 * what the player record counts and which events fire. The fixture starts a race and collects
 * near-miss events in misses, so tests can compare order and score as well as counters. Tests park
 * traffic boxes around the car and advance in 0.02 s frames, or send a made-up collision. The
 * player pointer must be set, by Racing or by hand, before a helper that uses it is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "tests/game/player/near_scene.hpp"
#include "tests/support/RaceCarFixture.hpp"

using engine::Runtime;
using engine::Vector3;
using Mode = KL_GamePlayHandler::Mode;
using Side = KL_NearMissSide;

namespace {

struct Miss {
    int score;
    Side side;
};

// OnNearMiss is static and outlives each fixture object, so the handler, which captures this, must
// be removed before the fixture dies. The static siren check is cleared for the same reason: left
// set, it would carry over into the next test.
class NearMiss : public ::testing::Test {
  protected:
    void SetUp() override {
        race_test::FreshState();
        token_ = KL_PlayerHandler::OnNearMiss.Subscribe([this](KL_PlayerHandler*, int32_t s, Side side) {
            misses.push_back({s, side});
        });
    }
    void TearDown() override {
        KL_PlayerHandler::OnNearMiss.Unsubscribe(token_);
        KL_PlayerHandler::sirenFitted = nullptr;
        Runtime::Reset();
    }

    // Uses EXPECT because GoogleTest's ASSERT macros do not compile in a function that returns a
    // value. A failure here is recorded, but the test runs on.
    KL_PlayerHandler* Racing(Mode mode = Mode::OneWay) {
        scene = race_test::RunningRace(mode);
        EXPECT_TRUE(scene.gph->gameStarted);
        p = scene.player();
        car = p->CarController();
        EXPECT_NE(car, nullptr);
        return p;
    }
    void SetSpeed(float kmh) { race_car::SetSpeed(*p, kmh); }
    // Physics steps of 0.02 s, one frame each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(0.02);
    }
    // A negative layer stands for the traffic layer. The impulse goes into both the vector and the
    // magnitude, so a NaN or infinite value is present in either field.
    void Crash(float impulse, int layer = -1) {
        engine::Collision c;
        c.layer = layer >= 0 ? layer : near_test::TrafficLayer();
        c.impulse = Vector3(0, 0, impulse);
        c.impulseMagnitude = impulse;
        c.contactCount = 1;
        Runtime::SendCollision(p->gameObject(), engine::ContactPhase::Enter, c);
    }

    race_test::Scene scene;
    KL_PlayerHandler* p = nullptr;
    vehicle::CarController* car = nullptr;
    std::vector<Miss> misses;
    engine::EventToken token_ = 0;
};

struct SpeedCase {
    float kmh;
    int nearMisses;
};

class NearMissSpeed : public NearMiss, public ::testing::WithParamInterface<SpeedCase> {};

// A car beside the player's left side, then gone: a near miss only above the threshold.
TEST_P(NearMissSpeed, CountsOnlyAboveTheThreshold) {
    Racing();
    // The cases are written for a threshold of 80, so a changed setting stops the test here.
    // Exactly 80 gives no near miss; 80.5 gives one.
    ASSERT_EQ(KL_KorvelProperties::Instance()->_minimumSpeedForGainScore, 80);
    SetSpeed(GetParam().kmh);
    auto* beside = near_test::TrafficBox(Vector3(-2.2f, 0.5f, 0));
    Steps(2);
    EXPECT_FALSE(p->currentTrafficCarNameLeft.empty());
    beside->transform().SetPosition(Vector3(-2.2f, 0.5f, 500));
    Steps(2);
    EXPECT_TRUE(p->currentTrafficCarNameLeft.empty());  // forgotten either way
    EXPECT_EQ(p->nearMisses, GetParam().nearMisses);
    EXPECT_EQ(static_cast<int>(misses.size()), GetParam().nearMisses);
    // A car forgotten at the threshold does not count later either.
    SetSpeed(150);
    Steps(3);
    EXPECT_EQ(p->nearMisses, GetParam().nearMisses);
}

INSTANTIATE_TEST_SUITE_P(Threshold, NearMissSpeed, ::testing::Values(SpeedCase{80, 0}, SpeedCase{80.5f, 1}));

TEST_F(NearMiss, BothSidesInOneStepCountLeftFirst) {
    Racing();
    SetSpeed(120);
    // Both boxes leave in the same step, so the events show which side is handled first. Left
    // finds combo 0 and earns 100; right finds combo 1 and earns 133.333, reported as 133.
    auto* left = near_test::TrafficBox(Vector3(-2.2f, 0.5f, 0));
    auto* right = near_test::TrafficBox(Vector3(2.2f, 0.5f, 0));
    Steps(3);
    EXPECT_TRUE(misses.empty());  // a car beside counts once, when it leaves
    left->transform().SetPosition(Vector3(-2.2f, 0.5f, 500));
    right->transform().SetPosition(Vector3(2.2f, 0.5f, 500));
    Steps(2);
    ASSERT_EQ(misses.size(), 2u);
    EXPECT_EQ(misses[0].side, Side::Left);
    EXPECT_EQ(misses[0].score, 100);
    EXPECT_EQ(misses[1].side, Side::Right);
    EXPECT_EQ(misses[1].score, 133);
    EXPECT_EQ(p->combo, 2);
    EXPECT_EQ(p->maxCombo, 2);
}

TEST_F(NearMiss, TriggerBesideTheCarIsNoCar) {
    Racing();
    SetSpeed(120);
    near_test::TrafficBox(Vector3(-2.2f, 0.5f, 0), true);
    Steps(3);
    EXPECT_TRUE(p->currentTrafficCarNameLeft.empty());
}

TEST_F(NearMiss, BonusGrowsWithTheComboUpTo2000) {
    Racing();
    SetSpeed(120);
    struct Row {
        int comboBefore;
        float bonus;
        int eventScore;
    } rows[] = {{0, 100, 100},        {1, 133.333f, 133}, {2, 200, 200},
                {3, 266.667f, 266},   {4, 333.333f, 333}, {9, 666.667f, 666},
                {19, 1333.33f, 1333}, {29, 2000, 2000},   {40, 2000, 2000}};
    auto* box = near_test::TrafficBox(Vector3(2.2f, 0.5f, 500));
    for (const Row& r : rows) {
        p->combo = r.comboBefore;
        misses.clear();
        box->transform().SetPosition(Vector3(2.2f, 0.5f, p->transform().position().z));
        Steps(1);
        // Read after the step that notices the box, so the difference covers just the step in
        // which it leaves.
        const float before = p->score;
        box->transform().SetPosition(Vector3(2.2f, 0.5f, 500));
        Steps(1);
        ASSERT_EQ(misses.size(), 1u) << r.comboBefore;
        EXPECT_EQ(misses[0].score, r.eventScore);
        // The step also earns the normal speed score, about 120 × 0.05 × 0.02 = 0.12. The
        // tolerance allows twice that plus 0.05.
        EXPECT_NEAR(p->score - before, r.bonus, 0.05f + p->speed * 0.05f * 0.02f * 2);
        EXPECT_EQ(p->combo, r.comboBefore + 1);
    }
}

struct CrashCase {
    const char* label;
    float impulse;
    Mode mode;
    bool endless;
    bool trafficLayer;
    const char* outcome;  // "none", "lost", "won", "drained"
};

class CrashTest : public NearMiss, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashTest, HardKnockOnTrafficEndsTheRaceByMode) {
    const CrashCase& c = GetParam();
    Racing(c.mode);
    p->isEndlessMode = c.endless;
    // Shows whether the knock was accepted at all: an ignored one leaves 5, while the other
    // outcomes, a drained bomb included, set it to 0.
    p->combo = 5;
    int won = 0, died = 0;
    auto wt = KL_GamePlayHandler::OnPlayerWon.Subscribe(
        [&](KL_PlayerHandler*, const std::array<int, 4>&) { ++won; });
    auto dt = KL_GamePlayHandler::OnPlayerDied.Subscribe([&](KL_PlayerHandler*) { ++died; });
    Crash(c.impulse, c.trafficLayer ? -1 : kLayerBarrier);
    Steps(1);
    KL_GamePlayHandler::OnPlayerWon.Unsubscribe(wt);
    KL_GamePlayHandler::OnPlayerDied.Unsubscribe(dt);
    const std::string outcome = c.outcome;
    // The flag marks a finished race, so a win sets it as well as a loss.
    EXPECT_EQ(p->crashed, outcome == "lost" || outcome == "won") << c.label;
    EXPECT_EQ(died, outcome == "lost" ? 1 : 0) << c.label;
    EXPECT_EQ(won, outcome == "won" ? 1 : 0) << c.label;
    EXPECT_EQ(p->combo, outcome == "none" ? 5 : 0) << c.label;
    // The bomb loses 3 points per 1000 of impulse: 4000 leaves 88 and 10000 leaves 70, and the
    // race goes on.
    if (outcome == "drained")
        EXPECT_NEAR(p->bombHealth, 100 - 3 * c.impulse / 1000, 1e-3f) << c.label;
    else
        EXPECT_EQ(p->bombHealth, 100.0f) << c.label;
    EXPECT_TRUE(std::isfinite(p->bombHealth));
}

// Neither value may count as a knock. NaN compares false with any threshold and would turn the
// bomb's health into NaN if subtracted; infinity passes a plain >= 4000 test, so that test alone
// would not keep it out.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Outcomes, CrashTest,
                         ::testing::Values(CrashCase{"below", 3999.9f, Mode::OneWay, false, true, "none"},
                                           CrashCase{"at", 4000, Mode::OneWay, false, true, "lost"},
                                           CrashCase{"two-way", 9000, Mode::TwoWay, false, true, "lost"},
                                           CrashCase{"endless", 4000, Mode::OneWay, true, true, "won"},
                                           CrashCase{"bomb", 4000, Mode::Bomb, false, true, "drained"},
                                           CrashCase{"bomb-hard", 10000, Mode::Bomb, false, true, "drained"},
                                           CrashCase{"barrier", 50000, Mode::OneWay, false, false, "none"},
                                           CrashCase{"nan", kNaN, Mode::Bomb, false, true, "none"},
                                           CrashCase{"inf", kInf, Mode::OneWay, false, true, "none"}),
                         [](const auto& info) {
                             std::string s = info.param.label;
                             // GoogleTest names may hold only letters, digits and underscores, so
                             // two-way becomes two_way. Labels must stay distinct after this
                             // change.
                             for (auto& ch : s)
                                 if (ch == '-') ch = '_';
                             return s;
                         });

TEST_F(NearMiss, CrashDuringTheCountdownCounts) {
    // Built without Racing, because that helper gives a race already started. The car pointer
    // stays null here.
    scene = race_test::Build();
    Runtime::Frame(race_test::kFrame);
    p = scene.player();
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(scene.gph->gameStarted);
    Crash(4000);
    EXPECT_TRUE(p->crashed);
}

TEST_F(NearMiss, RealCollisionWithTrafficEndsTheRace) {
    Racing();
    ASSERT_NE(p->Rigid(), nullptr);
    // The near face is 12 - 2.2 = 9.8 m ahead of the car's origin. At 40 m/s a step covers 0.8 m,
    // so contact is due within about 13 steps; the limit of 60 just keeps the loop finite.
    near_test::TrafficBox(Vector3(0, 0.8f, p->transform().position().z + 12));
    race_car::Drive(*p, Vector3(0, 0, 40));
    for (int i = 0; i < 60 && !p->crashed; ++i) Steps(1);
    EXPECT_TRUE(p->crashed);
}

TEST_F(NearMiss, SideCarsAreForgottenAtACrashAndARevive) {
    Racing();
    SetSpeed(120);
    auto* left = near_test::TrafficBox(Vector3(-2.2f, 0.5f, 0));
    Steps(2);
    ASSERT_FALSE(p->currentTrafficCarNameLeft.empty());
    Crash(5000);
    EXPECT_TRUE(p->crashed);
    // No step runs between the knock and this check, so the crash itself must clear the name.
    EXPECT_TRUE(p->currentTrafficCarNameLeft.empty());
    // The record keeps the last speed for the HUD, the dial and the summary.
    EXPECT_EQ(p->speed, 120.0f);

    // Revived with a stale name and speed: the first physics step sees no car and counts nothing.
    p->currentTrafficCarNameLeft = "Traffic Car";
    SetSpeed(150);
    // With the box gone, a name that survived the revive would look like a car that has just left
    // at 150, well over 80, and would count.
    left->transform().SetPosition(Vector3(-2.2f, 0.5f, 500));
    p->Revive();
    scene.gph->gameStarted = true;
    EXPECT_TRUE(p->currentTrafficCarNameLeft.empty());
    EXPECT_EQ(p->speed, 150.0f);
    Steps(2);
    EXPECT_EQ(p->nearMisses, 0);
}

TEST_F(NearMiss, FlashingTheCarAheadAsksItToChangeLanes) {
    Racing();
    auto* ahead = near_test::TrafficBox(Vector3(0, 0.5f, 25));
    auto* counter = ahead->GetComponent<near_test::LaneChangeCounter>();
    Steps(5);
    EXPECT_EQ(counter->calls, 0);  // beams off
    car->highBeamHeadLightsOn = true;
    Steps(5);
    EXPECT_EQ(counter->calls, 5);  // once per physics step while both hold
    // A trigger nearer on the ray hides the car.
    auto* trigger = near_test::TrafficBox(Vector3(0, 0.5f, 12), true);
    Steps(3);
    EXPECT_EQ(counter->calls, 5);
    EXPECT_EQ(trigger->GetComponent<near_test::LaneChangeCounter>()->calls, 0);
    // Removed so that it cannot hide the car in the distance check, where the count would then
    // stay at 5 for the wrong reason.
    engine::Destroy(trigger);
    ahead->transform().SetPosition(Vector3(0, 0.5f, 60));  // beyond 40 m
    Steps(3);
    EXPECT_EQ(counter->calls, 5);
}

TEST_F(NearMiss, HornSoundsWithTheHighBeamsAndStops) {
    Racing();
    auto* horn = p->hornSource.Get();
    ASSERT_NE(horn, nullptr);
    ASSERT_NE(horn->clip, nullptr) << "the settings asset names a horn clip";
    // Gives the fade a known start. Each step goes half of the way to 1: 0.5, then 0.75, 0.875 and
    // 0.9375. Switching off halves that to about 0.47 in the same step that stops the sound, hence
    // the last limit of 0.5.
    horn->volume = 0;
    car->highBeamHeadLightsOn = true;
    Steps(1);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_NEAR(horn->volume, 0.5f, 1e-4f);  // dt × 25 = 0.5 of the way
    Steps(3);
    EXPECT_GT(horn->volume, 0.9f);
    car->highBeamHeadLightsOn = false;
    Steps(1);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_LT(horn->volume, 0.5f);
}

TEST_F(NearMiss, HornHeldWhenTheRaceEndsStops) {
    Racing();
    auto* horn = p->hornSource.Get();
    ASSERT_NE(horn, nullptr);
    car->highBeamHeadLightsOn = true;
    Steps(2);
    ASSERT_TRUE(horn->isPlaying());
    // The beams stay on, so the horn has to stop because of the race state, not the input. The
    // later steps show that held beams do not start it again.
    p->Lose();
    Steps(1);
    EXPECT_FALSE(horn->isPlaying());
    Steps(5);
    EXPECT_FALSE(horn->isPlaying());  // the beams are still on
}

TEST_F(NearMiss, FittedSirenReplacesTheHorn) {
    Racing();
    auto* horn = p->hornSource.Get();
    ASSERT_NE(horn, nullptr);
    const auto hornClip = horn->clip;
    car->highBeamHeadLightsOn = true;
    Steps(1);
    EXPECT_EQ(horn->clip, hornClip);
    // Set while the horn is already sounding, so the clip must be swapped in mid-hold and playing
    // must go on.
    KL_PlayerHandler::sirenFitted = [](engine::GameObject&) { return true; };
    Steps(1);
    const auto* props = KL_KorvelProperties::Instance();
    EXPECT_EQ(horn->clip, audio::Clips::Get(props->sirenAudioClip));
    EXPECT_TRUE(horn->isPlaying());
}

}  // namespace

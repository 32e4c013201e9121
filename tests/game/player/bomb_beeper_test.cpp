/*
 * Checks the car's bomb beeper: it stays off outside bomb races, keeps dark and silent until
 * armed, then beeps faster as the health falls. Race starts a race and stores the scene and player
 * that Beeps needs, so it has to come first. Beeps then steps the game frame by frame and reads
 * the beeper's timer, a phase that climbs towards 1 and wraps once a beep.
 */
#include <gtest/gtest.h>

#include "game/player/KL_Bomb.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Light.hpp"
#include "tests/support/RaceCarFixture.hpp"
#include "tests/support/RaceTestScene.hpp"

using engine::Runtime;
using Mode = KL_GamePlayHandler::Mode;

namespace {

class BombBeeper : public ::testing::Test {
  protected:
    void SetUp() override { race_test::FreshState(); }
    void TearDown() override { Runtime::Reset(); }

    KL_Bomb* Race(Mode mode) {
        scene = race_test::RunningRace(mode);
        p = scene.player();
        EXPECT_NE(p, nullptr);
        auto* t = p->transform().Find("Bomb");
        EXPECT_NE(t, nullptr);
        return t ? t->gameObject()->GetComponent<KL_Bomb>() : nullptr;
    }
    // Beeps over `seconds` of 0.02 s physics steps with the health held.
    int Beeps(KL_Bomb* bomb, float health, float seconds) {
        int beeps = 0;
        // Adding 0.5 rounds to the nearest step, since a float quotient can land just under a
        // whole number and lose a step when cut: 4 s gives 200 steps, 0.22 s gives 11.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            p->bombHealth = health;
            const float before = bomb->bombTimer;
            Runtime::Frame(0.02);
            // The timer falls only when it wraps, so a drop marks one beep. Even at 5 beeps a
            // second a step adds just 0.1, so no wrap slips by unseen.
            if (bomb->bombTimer < before) ++beeps;
        }
        return beeps;
    }

    race_test::Scene scene;
    KL_PlayerHandler* p = nullptr;
};

TEST_F(BombBeeper, OffOutsideBombRaces) {
    for (Mode m : {Mode::OneWay, Mode::TwoWay}) {
        auto* bomb = Race(m);
        ASSERT_NE(bomb, nullptr);
        EXPECT_FALSE(bomb->gameObject()->activeSelf());
        Runtime::Reset();
        race_car::RegisterCars();
    }
}

TEST_F(BombBeeper, OffInTheShowroom) {
    auto prefab =
        engine::Resources::LoadPrefab("Player Vehicles/" + KL_PlayerCars::Instance()->cars[0].playerCar);
    auto* car = engine::Instantiate(prefab, engine::Vector3(0), engine::kIdentity);
    EXPECT_FALSE(car->transform().Find("Bomb")->gameObject()->activeSelf());
}

TEST_F(BombBeeper, DarkAndSilentUntilArmed) {
    auto* bomb = Race(Mode::Bomb);
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->gameObject()->activeInHierarchy());
    auto* src = bomb->bombTimerAudioSource.Get();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->gameObject()->name, "Bomb Timer AudioSource");
    EXPECT_FLOAT_EQ(src->volume, 0.25f);
    EXPECT_EQ(src->spatialBlend, 0.0f);
    EXPECT_FALSE(src->loop);
    auto* light = bomb->bombLight.Get();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->enabled());
    // One second in all, about a full phase for an armed beeper even at its slowest rate.
    for (int i = 0; i < 50; ++i) Runtime::Frame(0.02);
    EXPECT_FALSE(p->bombTriggered);
    EXPECT_EQ(bomb->bombTimer, 0.0f);
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_FALSE(src->isPlaying());
}

struct RateCase {
    float health;
    int beepsIn4s;  // 4 s × (5 − 4 × clamp(h / 100))
};

class BombRate : public BombBeeper, public ::testing::WithParamInterface<RateCase> {};

TEST_P(BombRate, BeepsFasterAsTheHealthFalls) {
    auto* bomb = Race(Mode::Bomb);
    ASSERT_NE(bomb, nullptr);
    p->bombTriggered = true;
    // The car's own bomb rules would clamp the health and explode it at 0; the beeper alone here.
    scene.gph->gameStarted = false;
    const int beeps = Beeps(bomb, GetParam().health, 4);
    // One beep of slack, as the last wrap may fall just before or after the final step.
    EXPECT_NEAR(beeps, GetParam().beepsIn4s, 1) << GetParam().health;
}

// Health 75 gives 5 - 4 × 0.75 = 2 beeps a second, so 8 in 4 s. The entries 150 and -30 test the
// clamp and match 100 and 0.
INSTANTIATE_TEST_SUITE_P(Health, BombRate,
                         ::testing::Values(RateCase{100, 4}, RateCase{75, 8}, RateCase{50, 12},
                                           RateCase{0, 20}, RateCase{150, 4}, RateCase{-30, 20}));

TEST_F(BombBeeper, LightGlowsInTheFirstHalfOfEachBeep) {
    auto* bomb = Race(Mode::Bomb);
    ASSERT_NE(bomb, nullptr);
    auto* light = bomb->bombLight.Get();
    auto* src = bomb->bombTimerAudioSource.Get();
    ASSERT_TRUE(light && src);
    p->bombTriggered = true;
    Beeps(bomb, 100, 0.4f);  // phase 0.4: lit
    EXPECT_NEAR(light->intensity, 0.1f, 1e-3f);
    Beeps(bomb, 100, 0.4f);  // phase 0.8: dark again
    EXPECT_LT(light->intensity, 1e-3f);
    EXPECT_FALSE(src->isPlaying());
    // Phase 0.8 + 0.22 passes 1 and restarts near 0.02, inside the lit half.
    Beeps(bomb, 100, 0.22f);  // wrapped: the beep plays
    EXPECT_LT(bomb->bombTimer, 0.5f);
    EXPECT_TRUE(src->isPlaying() || src->clip == nullptr);
}

}  // namespace

/*
 * Checks the scene effects on small hand-built scenes instead of the real levels: the swap to a
 * tunnel finish line, engine smoke, a sign that turns to the player and the camera lookup of the
 * distance manager. Each test builds its objects inside a ConstructionScope, closes it, and then
 * steps frames so that start and update code runs before anything is checked. The level definition
 * and endless mode are shared state, so the tests reset them through FreshState, also between the
 * cases of a loop.
 */
#include <gtest/gtest.h>

#include "game/data/KL_API.hpp"
#include "game/effects/DistanceManager.hpp"
#include "game/effects/KL_EngineSmoke.hpp"
#include "game/effects/KL_HDTunnelCalc.hpp"
#include "game/effects/LookAtPlayer.hpp"
#include "tests/support/RaceTestScene.hpp"

using engine::GameObject;
using engine::Runtime;
using engine::Vector3;
using race_test::kFrame;

namespace {

class SceneEffects : public ::testing::Test {
  protected:
    void SetUp() override { race_test::FreshState(); }
    void TearDown() override { Runtime::Reset(); }
};

// A race scene with the tunnel swap on a 500 m road layout, the level set to `km`.
struct TunnelScene {
    race_test::Scene race;
    GameObject* tunnelLine = nullptr;
};
// The level is changed before the race is built, so the controller starts with the wanted
// distance. The tunnel fields are set while the scope is still open, ahead of the first frame.
TunnelScene BuildTunnelScene(float km, bool bonus = false, bool withTunnelLine = true) {
    auto& level = KL_LevelDef::GetCurrentLevel();
    level.DistanceKM = km;
    level.IsBonusLevel = bonus;
    TunnelScene t;
    engine::ConstructionScope scope;
    t.race = race_test::Build();
    if (withTunnelLine) t.tunnelLine = engine::CreateGameObject("Tunnel Finish Line");
    // Created after the controller: only the start order puts the swap first.
    auto* calc = engine::CreateGameObject("Tunnel Calc")->AddComponent<KL_HDTunnelCalc>();
    calc->RoadLen = 500;
    // Stays null when the scene is built without a tunnel line.
    calc->replaceTunnel = t.tunnelLine;
    return t;
}

TEST_F(SceneEffects, FinishStrictlyInsideATunnelRacesToTheTunnelLine) {
    struct Case {
        float km;
        bool swapped;
    };
    // The tunnel covers 318 to 400 m of each 500 m repeat, both ends excluded. 2375 leaves 375,
    // inside; 2250 leaves 250, before it; 2400 and 2318 land exactly on the ends; 350 is inside
    // the tunnel of the first repeat.
    const Case cases[] = {{2.375f, true}, {2.25f, false}, {2.4f, false}, {2.318f, false}, {0.35f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.km << " km");
        race_test::FreshState();
        auto t = BuildTunnelScene(c.km);
        Runtime::Frame(kFrame);
        GameObject* placed = c.swapped ? t.tunnelLine : t.race.finish;
        GameObject* other = c.swapped ? t.race.finish : t.tunnelLine;
        EXPECT_EQ(t.race.gph->finishLine.Get(), placed);
        EXPECT_TRUE(placed->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        EXPECT_NEAR(placed->transform().position().z, c.km * 1000, 0.05f);
    }
}

TEST_F(SceneEffects, EndlessAndBonusRacesKeepTheRegularLineAndTheTunnelLineOff) {
    // One pass is endless without a bonus level, the other a bonus level without endless mode. The
    // 2375 m distance would swap in a normal race, so only the mode can prevent it.
    for (bool endless : {true, false}) {
        race_test::FreshState();
        KL_API::SetEndlessMode(endless);
        auto t = BuildTunnelScene(2.375f, !endless);
        Runtime::Frame(kFrame);
        EXPECT_EQ(t.race.gph->finishLine.Get(), t.race.finish);
        EXPECT_FALSE(t.tunnelLine->activeSelf());
    }
}

TEST_F(SceneEffects, TunnelCheckGuardsBadRoadLengthsAndHugeDistances) {
    EXPECT_TRUE(KL_HDTunnelCalc::FinishInTunnel(2375, 500, 318, 82));
    EXPECT_FALSE(KL_HDTunnelCalc::FinishInTunnel(2375, 0, 318, 82));
    EXPECT_FALSE(KL_HDTunnelCalc::FinishInTunnel(2375, -500, 318, 82));
    // At 1e30 neighbouring floats lie far more than one road length apart, so a position within
    // the repeat has no meaning; infinity has no remainder at all. Both count as outside.
    EXPECT_FALSE(KL_HDTunnelCalc::FinishInTunnel(1e30f, 1, 318, 82));
    EXPECT_FALSE(KL_HDTunnelCalc::FinishInTunnel(std::numeric_limits<float>::infinity(), 500, 318, 82));
    // A missing tunnel line keeps the race's own.
    auto t = BuildTunnelScene(2.375f, false, false);
    Runtime::Frame(kFrame);
    EXPECT_EQ(t.race.gph->finishLine.Get(), t.race.finish);
    EXPECT_TRUE(t.race.finish->activeSelf());
}

TEST_F(SceneEffects, SmokeEmitsFromSixtyDamageAndNeedsAPlayerAbove) {
    GameObject *car, *smokeGo, *loose;
    {
        engine::ConstructionScope scope;
        car = engine::CreateGameObject("Car");
        car->AddComponent<KL_PlayerHandler>();
        // The smoke sits two levels below the car, so the player has to be found further up than
        // the direct parent.
        auto* engineBay = engine::CreateGameObject("Engine Bay", &car->transform());
        smokeGo = engine::CreateGameObject("Smoke", &engineBay->transform());
        // Emission starts off, so an emitter found on later was switched on by the smoke
        // component.
        smokeGo->AddComponent<render::ParticleSystem>()->emissionEnabled = false;
        smokeGo->AddComponent<KL_EngineSmoke>();
        loose = engine::CreateGameObject("Loose Smoke");
        loose->AddComponent<render::ParticleSystem>()->emissionEnabled = false;
        loose->AddComponent<KL_EngineSmoke>();
    }
    auto* p = car->GetComponent<KL_PlayerHandler>();
    auto* ps = smokeGo->GetComponent<render::ParticleSystem>();
    // 60 itself already smokes, and the drop from 100 to 10 shows that emission is switched off
    // again.
    const std::pair<float, bool> steps[] = {{59.9f, false}, {60, true}, {100, true}, {10, false}};
    for (auto [damage, on] : steps) {
        p->damage = damage;
        Runtime::Frame(kFrame);
        EXPECT_EQ(ps->emissionEnabled, on) << damage;
    }
    p->damage = 80;
    Runtime::Frame(kFrame);
    for (int i = 0; i < 60; ++i) Runtime::Frame(kFrame);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_FALSE(loose->GetComponent<render::ParticleSystem>()->emissionEnabled);
}

TEST_F(SceneEffects, LookAtTurnsToThePlayerAndIdlesWithoutOne) {
    GameObject *player, *sign;
    LookAtPlayer* look;
    {
        engine::ConstructionScope scope;
        player = engine::CreateGameObject("Player");
        player->transform().SetPosition(Vector3(10, 0, 0));
        sign = engine::CreateGameObject("Sign");
        look = sign->AddComponent<LookAtPlayer>();
    }
    sign->transform().SetRotation(engine::Euler(0, 30, 0));
    const auto rest = sign->transform().rotation();
    Runtime::Frame(kFrame);
    // Without a player the sign keeps the exact rotation it was given.
    EXPECT_EQ(sign->transform().rotation(), rest);
    look->player = player;
    Runtime::Frame(kFrame);
    Vector3 f = sign->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4f);
    EXPECT_NEAR(f.z, 0, 1e-4f);
    // The player is now straight behind the sign's first facing. Up must stay +y, so the sign
    // turns around and doesn't tip over.
    player->transform().SetPosition(Vector3(0, 0, -5));
    Runtime::Frame(kFrame);
    EXPECT_NEAR(sign->transform().forward().z, -1, 1e-4f);
    EXPECT_NEAR(sign->transform().up().y, 1, 1e-4f);
    // Once the player is destroyed the sign idles again, and keeps its last direction instead of
    // returning to the rest rotation.
    engine::Destroy(player);
    Runtime::Frame(kFrame);
    Runtime::Frame(kFrame);
    EXPECT_NEAR(sign->transform().forward().z, -1, 1e-4f);
}

TEST_F(SceneEffects, DistanceManagerTakesTheMainCameraWhenItStarts) {
    DistanceManager* dm;
    render::Camera* cam;
    {
        engine::ConstructionScope scope;
        auto* camGo = engine::CreateGameObject("Main Camera");
        camGo->tag = "MainCamera";
        cam = camGo->AddComponent<render::Camera>();
        dm = engine::CreateGameObject("Distances")->AddComponent<DistanceManager>();
    }
    // Building the object doesn't look for the camera yet; the first frame does.
    EXPECT_FALSE(dm->_camera);
    Runtime::Frame(kFrame);
    EXPECT_EQ(dm->_camera.Get(), cam);
}

}  // namespace

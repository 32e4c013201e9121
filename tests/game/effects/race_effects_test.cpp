// The effects in the real race scenes: tunnels on the road, the tunnel finish line for levels that
// end in one, lamp halos and the worn wagon's smoke.
#include <gtest/gtest.h>

#include "game/content/Content.hpp"
#include "game/content/RaceEffects.hpp"
#include "game/data/KL_API.hpp"
#include "game/effects/KL_DistantLightBox.hpp"
#include "game/effects/KL_DistantMeshLight.hpp"
#include "game/effects/KL_EngineSmoke.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/traffic/KL_FixFloatingOrigin.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::GameObject;
using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

// Each test loads a full scene through Load, lets it run for a few frames and then looks objects
// up by name or type among the live ones.
class RaceEffects : public testsupport::ContentFixture<> {
  protected:
    // The preferences are written before the scene loads, so its start-up code finds them in
    // place. Level.Index counts from zero: Load(1) is the 1.2 km level 2. The five frames let
    // start and first update code run. The result can be null, which is why callers check it
    // before use.
    KL_GamePlayHandler* Load(int levelIndex, int car = 0, const char* scene = "Race Night") {
        PlayerPrefs::SetInt("is.tutorial.level", 1);
        PlayerPrefs::SetInt("Level.Index", levelIndex);
        PlayerPrefs::SetInt("SelectedPlayerCarIndex", car);
        engine::SceneManager::LoadScene(scene);
        for (int i = 0; i < 5; ++i) Runtime::Frame(1.0 / 60);
        return KL_GamePlayHandler::Instance();
    }
    // Returns the first object with this name, or null. Switched-off objects are found too, which
    // the tests rely on when they check that the unused finish line is inactive.
    static GameObject* Named(const char* name) {
        for (auto* go : engine::Runtime::AllObjects())
            if (go->name == name) return go;
        return nullptr;
    }
};

TEST_F(RaceEffects, LevelEndingInATunnelRacesToTheTunnelLineAndTheShiftCarriesIt) {
    // Level 2 is 1.2 km: 360 m into the second 840 m repeat, inside its tunnel (318 to 400).
    auto* race = Load(1);
    ASSERT_NE(race, nullptr);
    GameObject* tunnelLine = Named("Tunnel Finish Line");
    ASSERT_NE(tunnelLine, nullptr);
    EXPECT_EQ(race->finishLine.Get(), tunnelLine);
    EXPECT_TRUE(tunnelLine->activeSelf());
    EXPECT_FALSE(Named("Finish Line")->activeSelf());
    EXPECT_NEAR(tunnelLine->transform().position().z, 1200, 0.1f);

    auto* shift = engine::FindObjectOfType<KL_FixFloatingOrigin>();
    ASSERT_NE(shift, nullptr);
    // The shift has to hold the swapped line: with the regular one here, ResetBack would leave the
    // tunnel line behind at 1200.
    EXPECT_EQ(shift->finishLine.Get(), tunnelLine);
    // One shift takes 1000 m off every position, so the line goes from 1200 to 200.
    shift->ResetBack();
    EXPECT_NEAR(tunnelLine->transform().position().z, 200, 0.1f);
    // The tunnels keep their place on the road: the camera's repeat and the next.
    Runtime::Frame(1.0 / 60);
    std::vector<float> zs;
    for (auto* go : engine::Runtime::AllObjects())
        if (go->name == "Tunnel") zs.push_back(go->transform().position().z);
    ASSERT_EQ(zs.size(), 2u);
    std::sort(zs.begin(), zs.end());
    // The camera is in the repeat from -840 to 0, whose tunnel starts at 318 - 840 = -522, and the
    // next tunnel starts at 318. Less the 1000 m shift these are -1522 and -682, so the camera's
    // own repeat sorts first.
    EXPECT_NEAR(zs[1], 318 - 1000, 0.1f);  // the camera is still short of the start line
    EXPECT_NEAR(zs[0], 318 - 1000 - 840, 0.1f);
}

TEST_F(RaceEffects, LevelEndingOnOpenRoadKeepsTheRegularLine) {
    auto* race = Load(0);  // 1.0 km: 160 m into the second repeat
    ASSERT_NE(race, nullptr);
    // 160 m is short of the tunnel's start at 318 m, so no swap takes place.
    EXPECT_EQ(race->finishLine.Get(), Named("Finish Line"));
    EXPECT_FALSE(Named("Tunnel Finish Line")->activeSelf());
}

TEST_F(RaceEffects, StreetLampsCarryHalosAndTheOldWagonSmokes) {
    Load(0, 3);
    int halos = 0;
    for (auto* box : engine::Runtime::FindObjectsOfType<KL_DistantLightBox>()) {
        ASSERT_TRUE(box->_light);
        ASSERT_TRUE(box->_camera);
        ASSERT_EQ(box->activeOnLight.size(), 1u);
        ++halos;
    }
    EXPECT_GE(halos, 14);
    auto* race = KL_GamePlayHandler::Instance();
    ASSERT_TRUE(race && race->player);
    auto* smoke = race->player->gameObject()->GetComponentInChildren<KL_EngineSmoke>();
    ASSERT_NE(smoke, nullptr);
    // Car 3 starts the race with its damage already at the smoke threshold, so it smokes without
    // any crash.
    EXPECT_GE(race->player->damage, KL_EngineSmoke::kSmokeDamage);
    EXPECT_TRUE(smoke->particles->emissionEnabled);
}

TEST_F(RaceEffects, AHealthyCarDoesNotSmoke) {
    auto* race = Load(0, 0, "Race Day");
    ASSERT_TRUE(race && race->player);
    auto* smoke = race->player->gameObject()->GetComponentInChildren<KL_EngineSmoke>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->particles->emissionEnabled);
}

TEST_F(RaceEffects, TrafficHeadlightsGlowFromAfarAtNightOnly) {
    for (const char* scene : {"Race Night", "Race Day"}) {
        SCOPED_TRACE(scene);
        // Clears the objects of the previous scene, so the lookups below can't find its cars.
        Runtime::Reset();
        Load(0, 0, scene);
        GameObject* car = engine::Instantiate(engine::Resources::LoadPrefab("Traffic Vehicles/Sedan"),
                                              engine::Vector3(1.75f, 0, 200), engine::kIdentity);
        ASSERT_NE(car, nullptr);
        for (int i = 0; i < 5; ++i) Runtime::Frame(1.0 / 60);
        engine::Transform* lamp = car->transform().Find("HeadLight L");
        ASSERT_NE(lamp, nullptr);
        auto* light = lamp->gameObject()->GetComponent<render::Light>();
        auto* glow = lamp->gameObject()->GetComponent<KL_DistantMeshLight>();
        ASSERT_TRUE(light && glow && glow->activeOnLight);
        engine::Color c = glow->activeOnLight->materials()[0]->GetColor("_BaseColor");
        const bool night = std::string(scene) == "Race Night";
        // By day the glow is still there but its material is fully clear, so the check is on the
        // colour and not on the object being active.
        EXPECT_EQ(c, night ? light->color : engine::Color::Clear());
    }
}

}  // namespace

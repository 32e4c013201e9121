// The bangs of a race and the night lamps, on the real content: the bomb's explosion named by the
// settings asset exists and is seen and heard, and a night race's car drives with its low beams on.
#include <gtest/gtest.h>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarLight.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;

namespace {

class Bangs : public testsupport::ContentFixture<> {};

TEST_F(Bangs, ExplosionAndCrashBurstAreSeenHeardAndGone) {
    auto* props = KL_KorvelProperties::Instance();
    ASSERT_NE(props, nullptr);
    struct Case {
        std::string path;
        const char* clip;
        bool flash;
    } cases[] = {{props->explosionEffect, "explosion", true}, {"Effects/Crash", "crash", false}};
    for (const auto& c : cases) {
        engine::Runtime::Reset();
        auto prefab = engine::Resources::LoadPrefab(c.path);
        ASSERT_TRUE(prefab) << c.path << " is no template";
        engine::GameObject* fx = nullptr;
        {
            engine::ConstructionScope scope;
            fx = engine::Instantiate(prefab, engine::Vector3(0, 1, 50), engine::kIdentity);
        }
        Runtime::RunFrames(3);
        int particles = 0;
        for (auto* ps : fx->GetComponentsInChildren<render::ParticleSystem>())
            particles += ps->particleCount();
        EXPECT_GT(particles, 40) << c.path;
        bool heard = false;
        for (auto* s : fx->GetComponentsInChildren<audio::AudioSource>())
            heard = heard || (s->isPlaying() && s->clip && s->clip->name() == c.clip);
        EXPECT_TRUE(heard) << c.path;
        EXPECT_EQ(fx->GetComponentInChildren<render::Light>() != nullptr, c.flash) << c.path;
        engine::Ref<engine::GameObject> ref(fx);
        Runtime::RunSeconds(5);
        EXPECT_FALSE(ref) << c.path << " must not linger";
    }
}

TEST_F(Bangs, NightRaceCarDrivesWithLowBeamsAndLitTailLamps) {
    for (const char* scene : {"Race Night", "Race Day"}) {
        SetUp();
        prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
        engine::SceneManager::LoadScene(scene);
        Runtime::RunFrames(3);
        auto* car = vehicle::Vehicles::activePlayerVehicle();
        ASSERT_NE(car, nullptr) << scene;
        const bool night = std::string(scene) == "Race Night";
        EXPECT_EQ(car->lowBeamHeadLightsOn, night) << scene;
        // The tail lamps: lit at night, brighter when braking; dark by day until the brake.
        auto brake = [&] {
            float most = 0;
            for (auto* l : car->gameObject()->GetComponentsInChildren<vehicle::CarLight>(true))
                if (l->type == vehicle::CarLightType::BrakeLight) most = std::max(most, l->intensity);
            return most;
        };
        const float idle = brake();
        if (night)
            EXPECT_GT(idle, 0.2f) << scene;
        else
            EXPECT_EQ(idle, 0.0f) << scene;
        for (int i = 0; i < 600 && !KL_GamePlayHandler::Instance()->gameStarted; ++i) Runtime::RunFrames(1);
        input::Input::InjectKey("Down", true);
        Runtime::RunFrames(20);
        EXPECT_GT(brake(), idle + 0.3f) << scene;
        input::Input::InjectKey("Down", false);
        TearDown();
    }
}

}  // namespace

// The bangs of a race and the night lamps, on the real content: the bomb's explosion named by the
// settings asset exists and is seen and heard, and a night race's car drives with its low beams on.
#include <gtest/gtest.h>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_CarCameraShake.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarLight.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;

namespace {

// Runs effects and race scenes frame by frame and reads the state they leave in their components:
// particle counts, audio clips, lights, lamp intensities and camera shake. One test spawns the
// effects on their own, one compares a night race with a day race, and one stages a collision in a
// running race. The race tests set is.tutorial.level before loading a scene and wait for
// gameStarted before they inject driving keys.
class Bangs : public testsupport::ContentFixture<> {};

TEST_F(Bangs, ExplosionAndCrashBurstAreSeenHeardAndGone) {
    auto* props = KL_KorvelProperties::Instance();
    ASSERT_NE(props, nullptr);
    // The flash value is compared for equality, so a light on the crash burst fails just as a
    // missing light on the explosion does.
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
        // The count is summed over the whole effect, so the threshold applies to all its particle
        // systems together and not to each one.
        for (auto* ps : fx->GetComponentsInChildren<render::ParticleSystem>())
            particles += ps->particleCount();
        EXPECT_GT(particles, 40) << c.path;
        bool heard = false;
        for (auto* s : fx->GetComponentsInChildren<audio::AudioSource>())
            heard = heard || (s->isPlaying() && s->clip && s->clip->name() == c.clip);
        EXPECT_TRUE(heard) << c.path;
        EXPECT_EQ(fx->GetComponentInChildren<render::Light>() != nullptr, c.flash) << c.path;
        // A raw pointer cannot tell that its object was destroyed. The Ref is taken while the
        // object still exists and tests false once it is gone; fx must not be used after the five
        // seconds have run.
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
            // Takes the strongest brake lamp rather than a sum, so the number of lamps does not
            // matter. With no brake lamp the result is 0, which passes the daytime idle check but
            // fails the braking check.
            float most = 0;
            for (auto* l : car->gameObject()->GetComponentsInChildren<vehicle::CarLight>(true))
                if (l->type == vehicle::CarLightType::BrakeLight) most = std::max(most, l->intensity);
            return most;
        };
        // Measured before the brake key goes down, because the later check is relative: an idle
        // value of 0.25 asks for more than 0.55 under braking.
        const float idle = brake();
        if (night)
            EXPECT_GT(idle, 0.2f) << scene;
        else
            EXPECT_EQ(idle, 0.0f) << scene;
        // Leaves as soon as the race starts; the bound of 600 frames keeps a race that never
        // starts from hanging the test.
        for (int i = 0; i < 600 && !KL_GamePlayHandler::Instance()->gameStarted; ++i) Runtime::RunFrames(1);
        input::Input::InjectKey("Down", true);
        Runtime::RunFrames(20);
        EXPECT_GT(brake(), idle + 0.3f) << scene;
        input::Input::InjectKey("Down", false);
        TearDown();
    }
}

// A hard crash into traffic in a real race: the race is lost, the camera shakes in full, and the
// crash burst flies and sounds where the cars met.
TEST_F(Bangs, HardCrashShakesSoundsAndThrowsABurst) {
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    // A fixed seed makes the draws from engine::Random repeat from run to run.
    engine::Random::InitState(5);
    engine::SceneManager::LoadScene("Race Day");
    for (int i = 0;
         i < 600 && !(KL_GamePlayHandler::Instance() && KL_GamePlayHandler::Instance()->gameStarted); ++i)
        Runtime::RunFrames(1);
    auto* gph = KL_GamePlayHandler::Instance();
    auto* p = gph->player.Get();
    ASSERT_NE(p, nullptr);
    auto* pool = KL_TrafficPooling::Instance();
    ASSERT_NE(pool, nullptr);
    // One traffic car stands still in the player's lane just ahead; the rest are parked.
    pool->ClearAllCars();
    KL_TrafficCar* wall = pool->_trafficCars[0].Get();
    {
        engine::GameObject* go = wall->gameObject();
        go->SetActive(true);
        // Copying the player's x puts the car in the same line of travel, 30 units further along
        // z.
        const engine::Vector3 at(p->transform().position().x, 0, p->transform().position().z + 30);
        // The rigidbody and the transform both get the position, so physics and scene agree on
        // where the car stands before the next frame runs.
        wall->rigid->SetPosition(at);
        go->transform().SetPosition(at);
        wall->OnReAligned(true);
        // The speeds are cleared after OnReAligned, so whatever that call does to them, the car
        // ends up with all three at 0.
        wall->predefinedMaxSpeed = wall->targetSpeed = wall->currentSpeed = 0;
    }
    auto* shake = engine::FindObjectOfType<KL_CarCameraShake>();
    ASSERT_NE(shake, nullptr);
    input::Input::InjectKey("Up", true);
    bool shookFull = false;
    // The shake is checked after every frame and the result kept, so a peak that fades before the
    // loop ends still counts. The loop stops at the crash or after 300 frames.
    for (int i = 0; i < 300 && !p->crashed; ++i) {
        Runtime::RunFrames(1);
        shookFull = shookFull || shake->currentMaxShakeAmount > 0.17f;
    }
    input::Input::InjectKey("Up", false);
    ASSERT_TRUE(p->crashed) << "the car never reached the stopped car";
    Runtime::RunFrames(3);
    // A second chance three frames after the crash, with 0.15 as the bar instead of 0.17; passing
    // either check is enough.
    shookFull = shookFull || shake->currentMaxShakeAmount > 0.15f;
    EXPECT_TRUE(shookFull);
    // The burst is looked up by its clone name first. Failing that, a particle system named
    // "Sparks" leads to it through its parent, which works as long as "Sparks" sits directly under
    // the root of the effect.
    engine::GameObject* burst = Runtime::Find("Effects/Crash(Clone)");
    if (!burst)
        for (auto* ps : engine::Runtime::FindObjectsOfType<render::ParticleSystem>())
            if (ps->gameObject()->name == "Sparks") burst = ps->transform().parent()->gameObject();
    ASSERT_NE(burst, nullptr) << "no crash burst";
    int particles = 0;
    for (auto* ps : burst->GetComponentsInChildren<render::ParticleSystem>())
        particles += ps->particleCount();
    EXPECT_GT(particles, 20);
    bool heard = false;
    for (auto* s : burst->GetComponentsInChildren<audio::AudioSource>())
        heard = heard || (s->clip && s->clip->name() == "crash");
    EXPECT_TRUE(heard);
}

}  // namespace

// The game's hooks in the car package: sound volume, heading steering and the knock shake.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/KL_CarCamera.hpp"
#include "game/player/KL_CarCameraShake.hpp"
#include "game/player/KL_VehicleHooks.hpp"
#include "platform/audio/AudioMixerGroup.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarTemplate.hpp"
#include "platform/vehicle/VehicleAudio.hpp"
#include "platform/vehicle/Vehicles.hpp"

using namespace engine;
using namespace vehicle;

namespace {

// Clean runs before and after each test because the runtime, the vehicle registry and the hooks
// are global. SetUp switches the preferences to memory before DeleteAll, so stored settings are
// not wiped, and sets the volume of 0.5 before the hooks are installed.
class GameHooks : public ::testing::Test {
  protected:
    void SetUp() override {
        Clean();
        prefs::PlayerPrefs::UseInMemory();
        prefs::PlayerPrefs::DeleteAll();
        prefs::PlayerPrefs::SetFloat("MasterVolume", 0.5f);
        KL_VehicleHooks::Install();
    }
    void TearDown() override { Clean(); }
    static void Clean() {
        Runtime::Reset();
        Vehicles::Reset();
        KL_VehicleHooks::Uninstall();
    }
    CarController* SpawnCar() {
        // The box is 1 m high and centred at -0.5, so its top is at 0, the height at which the car
        // is spawned.
        GameObject* road = CreateGameObject("road");
        road->transform().SetPosition({0, -0.5f, 0});
        road->AddComponent<physics::BoxCollider>()->SetSize({200, 1, 2000});
        prefab_ = MakeCarPrefab(CarSpec{});
        CarController* car =
            Vehicles::Spawn(prefab_.GetComponent<CarController>(), {0, 0, 0}, kIdentity, true, true, true);
        // Supplies neutral input, so steering seen in a test comes from the hooks or from the test
        // itself.
        Vehicles::inputSource = [](const CarController&) { return CarInputs{}; };
        return car;
    }
    Prefab prefab_;
};

TEST_F(GameHooks, PackageSoundsTakeTheStoredVolumeWhenMade) {
    GameObject* owner = CreateGameObject("Car");
    owner->transform().SetPosition({3, 0, 7});
    audio::AudioSource* wind =
        VehicleAudio::NewAudioSource(owner, "Wind", 1, 50, 0.8f, nullptr, true, false, false);
    ASSERT_NE(wind, nullptr);
    // 0.8 asked for × 0.5 stored volume = 0.4.
    EXPECT_FLOAT_EQ(wind->volume, 0.4f);
    EXPECT_EQ(wind->spatialBlend, 1.0f);
    EXPECT_EQ(wind->dopplerLevel, 0.5f);
    EXPECT_TRUE(wind->loop);
    ASSERT_NE(wind->transform().parent(), nullptr);
    EXPECT_EQ(wind->transform().parent()->gameObject()->name, "All Audio Sources");
    EXPECT_EQ(wind->transform().position(), Vector3(3, 0, 7));

    auto* mixed =
        VehicleAudio::NewAudioSource(audio::AudioMixerGroup::Get("Effects"), owner, Vector3(0, 1, 2),
                                     "Exhaust", 0, 0, 1, nullptr, false, false, false);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->outputAudioMixerGroup, "Effects");
    EXPECT_EQ(mixed->transform().localPosition(), Vector3(0, 1, 2));
    EXPECT_EQ(mixed->spatialBlend, 0.0f);
    EXPECT_EQ(mixed->transform().parent(), wind->transform().parent());  // one group per owner

    // Clip-less and destroyed when finished: gone at the end of the frame.
    auto* once = VehicleAudio::NewAudioSource(owner, "Click", 0, 0, 1, nullptr, false, true, true);
    ASSERT_NE(once, nullptr);
    // Taken before the frame runs, because the raw pointer must not be used once the object is
    // destroyed.
    Ref<GameObject> onceGo = once->gameObject();
    Runtime::Frame(1.0 / 60);
    EXPECT_FALSE(onceGo);
}

TEST_F(GameHooks, EngineSoundsFollowTheVolumeLiveOtherSoundsKeepTheirs) {
    CarController* car = SpawnCar();
    EXPECT_FLOAT_EQ(car->gameSound, 0.5f);
    audio::AudioSource* wind =
        VehicleAudio::NewAudioSource(car->gameObject(), "Wind", 1, 50, 0.8f, nullptr, true, false, false);
    Runtime::RunFrames(60, 0.02);  // idling at a standstill
    // Slot 3 is the one heard at idle, while slots 0 to 2 stay silent off the throttle, so the
    // volume change is measured here.
    const float idle = car->engineSoundVolumes[3];
    ASSERT_GT(idle, 0.0f);

    prefs::PlayerPrefs::SetFloat("MasterVolume", 0.25f);
    // Passes the new setting to the car that already exists: gameSound changes before a frame
    // runs, and the engine volume halves in the next one, as 0.25 is half of 0.5. Wind keeps 0.4,
    // the volume worked out when it was made.
    KL_VehicleHooks::OnOptionsChanged();
    EXPECT_FLOAT_EQ(car->gameSound, 0.25f);
    Runtime::Frame(0.02);
    EXPECT_NEAR(car->engineSoundVolumes[3], idle * 0.5f, idle * 0.01f);
    EXPECT_FLOAT_EQ(wind->volume, 0.4f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(car->engineSoundVolumes[i], 0.0f);  // off the throttle: silent stays 0
}

struct HeadingCase {
    float yaw;    // the car's heading, degrees right of the road
    float steer;  // the formed steering input
    int direction;
    float expected;
};

class HeadingSteer : public GameHooks, public ::testing::WithParamInterface<HeadingCase> {};

// The cases follow one rule: the wanted heading is steer × 40°, the error is that minus yaw,
// wrapped to ±180°, and the result is error / 15 × direction, clamped to ±1. Yaw 10 with no steer
// gives -10 / 15. In the last case 20 + 170 = 190 wraps to -170, which reversing turns into +1;
// without the wrap it would be -1.
TEST_P(HeadingSteer, SteersTowardAHeadingAlongTheRoad) {
    const HeadingCase& c = GetParam();
    GameObject* go = CreateGameObject("Car");
    auto* car = go->AddComponent<CarController>();
    car->steerAngle = 40;
    car->direction = c.direction;
    go->transform().SetRotation(Euler(0, c.yaw, 0));
    EXPECT_NEAR(KL_VehicleHooks::SteerTowardHeading(*car, c.steer), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, HeadingSteer,
                         ::testing::Values(HeadingCase{10, 0, 1, -10.0f / 15},    // released: turn back left
                                           HeadingCase{10, 0, -1, 10.0f / 15},    // reversing
                                           HeadingCase{-6, 0, 1, 6.0f / 15},      //
                                           HeadingCase{0, 0.25f, 1, 10.0f / 15},  // asks for 10° right
                                           HeadingCase{30, 0, 1, -1},             // clamped to full lock
                                           HeadingCase{0, 1, 1, 1},               // 40° asked: full lock
                                           HeadingCase{-170, 0.5f, -1, 1}));      // 190° wraps to -170°

TEST_F(GameHooks, PlayerSteeringGoesThroughTheHeadingOutsideDriversDoNot) {
    CarController* car = SpawnCar();
    Runtime::RunFrames(25, 0.02);
    // The transform and the body are turned together, so that physics and steering start from the
    // same heading.
    car->transform().SetRotation(Euler(0, 10, 0));
    car->rigid()->SetRotation(Euler(0, 10, 0));
    Runtime::Frame(0.02);
    // The tolerance equals 0.03 × 15 = 0.45° of heading, which leaves room for the car to turn a
    // little during the frame.
    EXPECT_NEAR(car->steerInput, -10.0f / 15, 0.03f);

    // The car has been given a heading off the road, which the hook would answer with steering. A
    // result of 0 shows that the outside driver's neutral inputs are used as they are.
    car->externalController = true;
    car->inputs = CarInputs{};
    Runtime::RunFrames(3, 0.02);
    EXPECT_NEAR(car->steerInput, 0.0f, 1e-4f);
}

class KnockShake : public GameHooks {
  protected:
    // The shake sits on a child of the camera object. A frame runs before the camera instance is
    // checked, and a knock sent before this helper finds no rig to shake.
    KL_CarCameraShake* Rig() {
        GameObject* rig = CreateGameObject("Race Camera");
        rig->AddComponent<KL_CarCamera>();
        GameObject* s = CreateGameObject("Camera Shake", &rig->transform());
        auto* shake = s->AddComponent<KL_CarCameraShake>();
        Runtime::Frame(0.02);
        EXPECT_NE(KL_CarCamera::Instance(), nullptr);
        return shake;
    }
    static void Knock(CarController* car, float relativeSpeed, int layer = 0, int contacts = 1) {
        Collision c;
        c.layer = layer;
        c.contactCount = contacts;
        c.relativeVelocity = Vector3(0, 0, relativeSpeed);
        Runtime::SendCollision(car->gameObject(), ContactPhase::Enter, c);
    }
};

TEST_F(KnockShake, HardKnocksShakeTheRaceCameraLayer11Excepted) {
    CarController* car = SpawnCar();
    KL_CarCameraShake* shake = Rig();
    const float resting = shake->currentSpeedThreshold;
    ASSERT_EQ(resting, 100.0f);
    // Each refused knock breaks one condition: 4.9 is too slow, the next has no contact point and
    // the third is on layer 11. They come first because an accepted knock moves the threshold from
    // 100 to 1, which would blur the later checks. At 5.0 a knock counts.
    Knock(car, 4.9f);
    EXPECT_EQ(shake->currentSpeedThreshold, resting);
    Knock(car, 20, 0, 0);  // no contact point
    EXPECT_EQ(shake->currentSpeedThreshold, resting);
    Knock(car, 20, 11);
    EXPECT_EQ(shake->currentSpeedThreshold, resting);
    Knock(car, 5.0f);
    EXPECT_EQ(shake->currentSpeedThreshold, 1.0f);
    EXPECT_EQ(shake->currentMaxShakeAmount, 0.18f);
}

TEST_F(KnockShake, NoRaceCameraNoShake) {
    CarController* car = SpawnCar();
    Rig();
    Runtime::Reset();  // the rig's scene is gone; its handle tests false
    EXPECT_EQ(KL_CarCamera::Instance(), nullptr);
    // The first car went with its scene, so its pointer must not be used; the knock needs a new
    // car.
    car = SpawnCar();
    Knock(car, 30);  // reaches no camera: the old rig's shake is gone with its scene
    EXPECT_EQ(KL_CarCamera::Instance(), nullptr);
    // A camera that comes later starts at rest: the knock was not kept for it.
    EXPECT_EQ(Rig()->currentSpeedThreshold, 100.0f);
}

}  // namespace

/*
 * Checks the race camera: its three views and the switch between them, the fly-by after a win, and
 * the shake. Build creates the rig before the race scene and runs one frame to spawn the car, so a
 * test's first look already comes after one camera update. Tests then set the car's speed or
 * place, step frames and compare the rig's position with the car's. Shake is measured apart from
 * that, as the local offset of its own object, so following the car does not count as shaking.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/KL_CarCamera.hpp"
#include "game/player/KL_CarCameraShake.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/support/RaceCarFixture.hpp"
#include "tests/support/RaceTestScene.hpp"

using engine::Runtime;
using engine::Vector3;
using Mode = KL_CarCamera::CameraMode;

namespace {

class CameraRig : public ::testing::Test {
  protected:
    void SetUp() override { race_test::FreshState(); }
    void TearDown() override { Runtime::Reset(); }

    // The rig, then the race scene; the car spawns at the first frame.
    void Build(const race_car::CarOptions& car = {}, int switchCount = 1, float speedThreshold = 100) {
        race_car::RegisterCars(car);
        {
            engine::ConstructionScope scope;
            auto r = race_car::BuildCameraRig(switchCount);
            rig = r.rig;
            shake = r.shake;
            shake->speedThreshold = speedThreshold;
            cam = r.camera;
        }
        scene = race_test::Build();
        Frame();
        p = scene.player();
        ASSERT_NE(p, nullptr);
    }
    void Frame(double dt = race_test::kFrame) { Runtime::Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The car flies straight on without gravity at this speed.
    void Drive(float metresPerSecond) { race_car::Drive(*p, Vector3(0, 0, metresPerSecond)); }
    Vector3 RigPos() const { return rig->transform().position(); }
    Vector3 CarPos() const { return p->transform().position(); }

    KL_CarCamera* rig = nullptr;
    KL_CarCameraShake* shake = nullptr;
    render::Camera* cam = nullptr;
    race_test::Scene scene;
    KL_PlayerHandler* p = nullptr;
};

TEST_F(CameraRig, ChangeCameraCyclesAndTheCarPackageInputDoesTheSame) {
    Build();
    EXPECT_EQ(KL_CarCamera::Instance(), rig);
    EXPECT_EQ(rig->cameraMode, Mode::TPS);  // the first frame drew Top, then the count's TPS
    rig->ChangeCamera();
    // Only the count changes at once; the mode follows in the next frame. Counts 0, 1 and 2 stand
    // for Top, TPS and FPS, and the next switch after 2 returns to 0.
    EXPECT_EQ(rig->cameraSwitchCount, 2);
    EXPECT_EQ(rig->cameraMode, Mode::TPS);  // drawn from the next frame on
    Frame();
    EXPECT_EQ(rig->cameraMode, Mode::FPS);
    rig->ChangeCamera();
    EXPECT_EQ(rig->cameraSwitchCount, 0);
    vehicle::Vehicles::ChangeCamera();
    EXPECT_EQ(rig->cameraSwitchCount, 1);
    vehicle::Vehicles::ChangeCamera();
    EXPECT_EQ(rig->cameraSwitchCount, 2);
}

TEST_F(CameraRig, HoodViewSitsOnTheMarker) {
    Build({}, 2);
    Frames(3);
    ASSERT_EQ(rig->cameraMode, Mode::FPS);
    auto* hood = p->transform().Find("Hood Camera");
    ASSERT_NE(hood, nullptr);
    EXPECT_LT(engine::Distance(RigPos(), hood->position()), 1e-4f);
    EXPECT_EQ(rig->targetFieldOfView, rig->fpsFOV);
}

TEST_F(CameraRig, HoodViewWithoutMarkerSkipsOneFrameThenDrawsTop) {
    Build({.hoodMarker = false}, 2);
    // Build's own frame has only selected the hood view. The next one finds no marker, sets the
    // count back to 0 and leaves the rig where it was, and the one after that draws Top.
    ASSERT_EQ(rig->cameraMode, Mode::FPS);
    const Vector3 before = RigPos();
    Frame();
    EXPECT_EQ(rig->cameraSwitchCount, 0);
    EXPECT_EQ(rig->cameraMode, Mode::Top);
    EXPECT_EQ(RigPos(), before);  // nothing drawn in that frame
    Frame();
    EXPECT_EQ(rig->targetFieldOfView, rig->topFOV);
}

TEST_F(CameraRig, ChaseViewAtRestAndAtTopSpeedWithTheCarOffsets) {
    Build({.distanceAdd = 2, .heightAdd = 1.5f, .rotationAdd = -3});
    // The car's offsets add to the rig's own values: 12 + 2, 8.5 + 1.5 and 30 - 3.
    EXPECT_FLOAT_EQ(rig->distance, 14);
    EXPECT_FLOAT_EQ(rig->height, 10);
    EXPECT_FLOAT_EQ(rig->rotation, 27);
    Frames(2);
    ASSERT_EQ(rig->cameraMode, Mode::TPS);
    // At rest the rig sits at a third of its height and half its distance, here 10 / 3 and 14 / 2.
    // At 400 km/h it is at 10 / 2.5 and the full 14.
    EXPECT_NEAR(RigPos().y, 10.0f / 3, 1e-4f);
    EXPECT_NEAR(RigPos().z, CarPos().z - 7, 1e-4f);

    // 400 km/h is about 111 m/s. The rig's speed is set to match beforehand, so a single frame is
    // enough to see the top-speed view.
    Drive(400 / 3.6f);
    rig->speed = 400;
    Frame();
    EXPECT_NEAR(rig->speed, 400, 0.01f);
    EXPECT_NEAR(RigPos().y, 4, 1e-3f);
    EXPECT_NEAR(RigPos().z, CarPos().z - 14, 1e-3f);
    EXPECT_EQ(rig->targetFieldOfView, rig->tpsFOV);
}

TEST_F(CameraRig, TopViewHoldsThenGlidesThenSitsOnItsTarget) {
    Build({}, 0);
    const Vector3 spawnPlace(CarPos().x, rig->height * 0.5f, CarPos().z - rig->distance);
    Drive(20);
    rig->speed = 72;
    while (engine::Time::timeSinceLevelLoad() < 1.4f) {
        Frame();
        ASSERT_EQ(RigPos(), spawnPlace) << engine::Time::timeSinceLevelLoad();
    }
    while (engine::Time::timeSinceLevelLoad() < 2.5f) Frame();
    EXPECT_NE(RigPos(), spawnPlace);
    EXPECT_GT(engine::Distance(RigPos(), rig->targetPosition), 0.01f);  // still gliding
    while (engine::Time::timeSinceLevelLoad() < 3.1f) Frame();
    // The comparison is exact, so the glide has to end on the target itself instead of creeping
    // closer to it.
    EXPECT_EQ(RigPos(), rig->targetPosition);
    EXPECT_NEAR(RigPos().y, rig->height, 1e-4f);
    const Vector3 f = rig->transform().forward();
    EXPECT_NEAR(RigPos().x, -f.x * rig->distance, 1e-4f);  // over the centre line
    EXPECT_NEAR(RigPos().z, CarPos().z - f.z * rig->distance, 1e-3f);
}

TEST_F(CameraRig, SmoothApproachGuardsItsInputs) {
    Build();
    const Vector3 here = RigPos();
    const Vector3 a(1, 2, 3), b(2, 3, 4), c(3, 4, 5);
    // A fourth argument of zero, NaN or infinity, or a zero first vector, gives back the rig's
    // present position, so such input does not move the camera.
    EXPECT_EQ(rig->SmoothApproach(a, b, c, 0), here);
    EXPECT_EQ(rig->SmoothApproach(a, b, c, NAN), here);
    EXPECT_EQ(rig->SmoothApproach(a, b, c, INFINITY), here);
    EXPECT_EQ(rig->SmoothApproach(Vector3(0), b, c, 5), here);
    const Vector3 r = rig->SmoothApproach(a, b, c, 5);
    EXPECT_TRUE(engine::IsFinite(r));
    EXPECT_NE(r, here);
}

TEST_F(CameraRig, FlyByAfterAWinNarrowsAndJumpsAheadPast30Metres) {
    Build();
    p->Win();
    ASSERT_TRUE(rig->gameover);
    const float fov = rig->targetFieldOfView;
    // Placed from the rig, not the car, because the 30 m are measured between the two: 29 stays
    // just inside the limit.
    race_car::Place(*p, RigPos() + Vector3(0, 0, 29));
    Frame();
    EXPECT_LT(engine::Distance(RigPos(), CarPos()), 29.5f);  // no jump
    EXPECT_LT(rig->targetFieldOfView, fov);
    EXPECT_GT(engine::Dot(rig->transform().forward(), engine::Normalized(CarPos() - RigPos())), 0.999f);

    race_car::Place(*p, RigPos() + Vector3(0, 0, 31));
    Frame();
    const Vector3 off = RigPos() - CarPos();
    // The jump puts the rig 20 m ahead of the car and 2 m above it; sideways only a range of 2 m
    // either way is required.
    EXPECT_NEAR(off.z, 20, 1e-3f);
    EXPECT_NEAR(off.y, 2, 1e-3f);
    EXPECT_LE(std::fabs(off.x), 2.0f);
    // And keeps it so: the view never goes back to following in this scene.
    Frames(5);
    EXPECT_TRUE(rig->gameover);
}

TEST_F(CameraRig, ReviveKeepsTheSameOffsets) {
    Build({.distanceAdd = 2, .heightAdd = 1, .rotationAdd = 1, .shakeAdd = 10});
    const float d = rig->distance, h = rig->height, r = rig->rotation, s = rig->carShakeThresholdAdd;
    // The same car is announced again, and its offsets must not pile up: distance 12 + 2 has to
    // stay 14, not grow to 16. The rig is also back at full distance behind the car without a
    // frame being run.
    KL_GamePlayHandler::OnPlayerSpawned.Raise(p);
    EXPECT_EQ(rig->distance, d);
    EXPECT_EQ(rig->height, h);
    EXPECT_EQ(rig->rotation, r);
    EXPECT_EQ(rig->carShakeThresholdAdd, s);
    EXPECT_NEAR(RigPos().z, CarPos().z - d, 1e-4f);
}

TEST_F(CameraRig, InstanceGoesWithItsRig) {
    Build();
    ASSERT_EQ(KL_CarCamera::Instance(), rig);
    engine::Destroy(rig->gameObject());
    Frame();
    EXPECT_EQ(KL_CarCamera::Instance(), nullptr);
}

// Largest offset of the shake object from its resting place over some frames.
float LargestShake(KL_CarCameraShake* s, int frames) {
    float most = 0;
    for (int i = 0; i < frames; ++i) {
        Runtime::Frame(race_test::kFrame);
        const Vector3 d = s->transform().localPosition() - s->initialPosition;
        EXPECT_TRUE(engine::IsFinite(d));
        most = std::max(most, engine::Magnitude(d));
    }
    return most;
}

TEST_F(CameraRig, ShakeGrowsWithSpeedAndFillsOnImpact) {
    Build();
    EXPECT_EQ(LargestShake(shake, 30), 0.0f);  // at rest
    Drive(50);                                 // half the threshold: up to 0.05 m
    const float moving = LargestShake(shake, 60);
    EXPECT_GT(moving, 0.005f);
    EXPECT_LE(moving, 0.05f + 1e-4f);

    rig->shake();
    // An impact drops the threshold to 1, so even a low speed calls for full shake, and sets the
    // limit to 0.18. Both then ease back to their normal values over the following frames.
    EXPECT_EQ(shake->currentSpeedThreshold, 1.0f);
    EXPECT_EQ(shake->currentMaxShakeAmount, 0.18f);
    const float hit = LargestShake(shake, 3);
    EXPECT_GT(hit, moving * 0.5f);
    EXPECT_GT(shake->currentSpeedThreshold, 1.0f);  // easing back
    LargestShake(shake, 120);
    EXPECT_NEAR(shake->currentSpeedThreshold, shake->targetThreshold, 0.5f);
    EXPECT_NEAR(shake->currentMaxShakeAmount, shake->maxShakeAmount, 1e-3f);
}

TEST_F(CameraRig, ShakeThresholdOfZeroNeverGoesNaN) {
    Build({}, 1, 0);
    EXPECT_EQ(shake->targetThreshold, 0.0f);
    // At rest, speed over threshold would be 0 / 0, which is NaN; once driving it would be 30 / 0,
    // infinite. LargestShake checks each frame for a finite offset, and the shake still has to
    // stay within its maximum.
    LargestShake(shake, 10);
    Drive(30);
    EXPECT_LE(LargestShake(shake, 30), shake->maxShakeAmount + 1e-4f);
}

TEST_F(CameraRig, HoodViewDoesNotShake) {
    Build({}, 2);
    Drive(80);
    // Both causes of shake, speed and impact, are present here, so the zero below comes from the
    // hood view alone.
    rig->shake();
    Frames(3);
    ASSERT_EQ(rig->cameraMode, Mode::FPS);
    EXPECT_EQ(LargestShake(shake, 10), 0.0f);
}

}  // namespace

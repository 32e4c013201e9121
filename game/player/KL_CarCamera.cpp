/*
 * Moves the camera rig after the car that RaceFacts reports as spawned. FixedUpdate smooths the
 * car's speed, and LateUpdate uses it to run one view method, or FlyBy once the finish line is
 * passed. Each of them places the rig and sets targetFieldOfView, which LateUpdate eases the lens
 * toward on the next frame. Input changes cameraSwitchCount, and cameraMode takes it over at the
 * end of LateUpdate.
 */
#include "game/player/KL_CarCamera.hpp"

#include <cmath>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_CarCameraShake.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/RaceFacts.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/vehicle/HoodCamera.hpp"
#include "platform/vehicle/Vehicles.hpp"

using engine::Quaternion;
using engine::Vector3;
using engine::mathf::Clamp;
using engine::mathf::Clamp01;

namespace {

bool SameSpot(const Vector3& a, const Vector3& b) {
    // The limit is on the squared distance, so points closer than 0.00001 units count as the same.
    return engine::SqrMagnitude(a - b) < 1e-10f;
}

bool AllInfinite(const Vector3& v, float sign) {
    const float inf = sign * INFINITY;
    return v.x == inf && v.y == inf && v.z == inf;
}

bool TiltCamera() {
    const KL_KorvelProperties* p = KL_KorvelProperties::Instance();
    return p ? p->_tiltCamera : true;
}

}  // namespace

void KL_CarCamera::OnEnable() {
    // The handlers capture this, so the subscriptions must not outlive the enabled rig; OnDisable
    // resets all three.
    spawnedSubscription_ =
        RaceFacts::OnPlayerSpawned.Listen([this](KL_PlayerHandler* p) { OnPlayerSpawned(p); });
    finishSubscription_ =
        RaceFacts::OnPlayerPassedFinishLine.Listen([this](KL_PlayerHandler* p) { OnPlayerCrashed(p); });
    cameraChangeSubscription_ = vehicle::Vehicles::OnCameraChange.Listen([this] { OnChangeCameraInput(); });
}

void KL_CarCamera::OnDisable() {
    spawnedSubscription_.Reset();
    finishSubscription_.Reset();
    cameraChangeSubscription_.Reset();
}

void KL_CarCamera::Start() {
    cam = GetComponentInChildren<render::Camera>();
    cameraShake = GetComponentInChildren<KL_CarCameraShake>();
    // Starts turned 60 degrees aside; the view methods ease the yaw back to 0, which swings the
    // camera in behind the car.
    transform().SetRotation(engine::Euler(0, -60, 0));
}

void KL_CarCamera::ChangeCamera() {
    if (++cameraSwitchCount >= 3) cameraSwitchCount = 0;
}

void KL_CarCamera::OnChangeCameraInput() {
    ChangeCamera();
}

void KL_CarCamera::shake() {
    if (auto* s = cameraShake.Get()) s->shake();
}

void KL_CarCamera::OnPlayerCrashed(KL_PlayerHandler*) {
    gameover = true;
}

void KL_CarCamera::OnPlayerSpawned(KL_PlayerHandler* player) {
    if (!player) return;
    engine::GameObject* car = player->gameObject();
    // Must be read before playerCar is overwritten, or each spawn would look like a revive and the
    // car's offsets would not be added.
    const bool sameCar = playerCar.Get() == car;
    playerCar = car;
    playerRigid = player->Rigid();

    // Cleared first, so a car without an enabled hood camera does not keep the one of the previous
    // car.
    hoodCam = nullptr;
    for (auto* h : car->GetComponentsInChildren<vehicle::HoodCamera>(false))
        if (h->isActiveAndEnabled()) {
            hoodCam = h;
            break;
        }
    // A failed lookup keeps the mirrors found earlier.
    if (auto* m = engine::Runtime::Find("Mirrors")) mirrors = m;

    const Vector3 carPos = car->transform().position();
    transform().SetPosition(Vector3(carPos.x, height * 0.5f, carPos.z - distance));

    // A revive brings back the same car: its offsets are in already.
    if (!sameCar) {
        distance += player->cameraDistanceAdd;
        height += player->cameraHeightAdd;
        rotation += player->cameraRotationAdd;
        carShakeThresholdAdd += player->cameraShakeThresholdAdd;
    }
}

void KL_CarCamera::FixedUpdate() {
    physics::Rigidbody* rb = playerRigid.Get();
    if (!rb) return;
    const float dt = engine::Time::deltaTime();
    const float kmh = engine::Magnitude(rb->velocity()) * 3.6f;
    // Turns m/s into km/h and follows it gradually. A reading that is not finite is skipped,
    // because once blended in it would stay in the average for good.
    if (std::isfinite(kmh)) speed += (kmh - speed) * Clamp01(dt * 1.5f);
}

void KL_CarCamera::LateUpdate() {
    if (!playerCar) return;
    if (playerRigid) {
        const float dt = engine::Time::deltaTime();
        if (auto* c = cam.Get()) c->fieldOfView += (targetFieldOfView - c->fieldOfView) * Clamp01(dt * 3);

        if (gameover) {
            FlyBy();
        } else {
            switch (cameraMode) {
                case CameraMode::Top:
                    TOP();
                    if (auto* m = mirrors.Get()) m->SetActive(false);
                    break;
                case CameraMode::TPS:
                    TPS();
                    if (auto* m = mirrors.Get()) m->SetActive(false);
                    break;
                case CameraMode::FPS:
                    if (hoodCam) {
                        FPS();
                        if (auto* m = mirrors.Get()) m->SetActive(true);
                    } else {
                        // No hood view on this car: move on to the next one.
                        cameraSwitchCount += 2;
                        if (cameraSwitchCount >= 3) cameraSwitchCount = 0;
                    }
                    break;
            }
        }
        // Taken over after drawing, so a newly selected view shows from the next frame. The range
        // check keeps the cast within the enum.
        if (cameraSwitchCount >= 0 && cameraSwitchCount <= 2)
            cameraMode = static_cast<CameraMode>(cameraSwitchCount);
    }
    // Saved last, once the view has moved the rig: SmoothApproach needs the previous frame's rig
    // and target positions.
    pastFollowerPosition = transform().position();
    pastTargetPosition = targetPosition;
}

// The rig stands still and turns to watch the car. Once the car is over 30 m away, the rig jumps
// about 20 m ahead of it, which is back inside the limit, so it then waits for the car to pass
// again.
void KL_CarCamera::FlyBy() {
    engine::Transform& car = playerCar->transform();
    const float dt = engine::Time::deltaTime();
    const Vector3 carPos = car.position();
    transform().LookAt(carPos, engine::kUp);

    const float d = engine::Distance(transform().position(), carPos);
    // Zooms in as the car leaves: the goal is 50 degrees at 0 m, 30 at 15 m and 10 from 30 m on.
    targetFieldOfView += ((50 - 40 * std::min(d / 30, 1.0f)) - targetFieldOfView) * Clamp01(dt * 3);

    if (d > 30) {
        float ahead = 20;
        // A negative forward speed in the car's own space means it is rolling backwards, so the
        // next spot lies on the other side.
        if (auto* rb = playerRigid.Get(); rb && car.InverseTransformDirection(rb->velocity()).z < 0)
            ahead = -20;
        const float r = engine::Random::Range(-2.0f, 2.0f);
        transform().SetPosition(carPos + Vector3(0, 0, ahead) + Vector3(0, 2, 0) + Vector3(r, 0, 0));
    }
}

void KL_CarCamera::TOP() {
    const float dt = engine::Time::deltaTime();
    transform().SetRotation(engine::Lerp(transform().rotation(), engine::Euler(rotation, 0, 0), dt * 2));
    const Vector3 f = transform().forward();
    const float carZ = playerCar->transform().position().z;
    // The car's x is left out, so the view stays over the middle of the road while the car changes
    // lanes. With the default 30 degree pitch and no yaw, the rig sits 12 * 0.87 = 10.4 m behind
    // and 8.5 m up.
    targetPosition = Vector3(-f.x * distance, height, carZ - f.z * distance);

    const float elapsed = engine::Time::timeSinceLevelLoad();
    // For the first 1.5 s the factor is 0 and SmoothApproach leaves the rig where it is. It then
    // glides faster as time and speed grow: at 2.5 s and 60 km/h the rate is 60 * 0.5 * 1 = 30.
    // From 3 s on the rig sits exactly on its target.
    if (elapsed < 3) {
        transform().SetPosition(SmoothApproach(pastFollowerPosition, pastTargetPosition, targetPosition,
                                               speed * 0.5f * Clamp(elapsed - 1.5f, 0.0f, 10.0f)));
    } else {
        transform().SetPosition(targetPosition);
    }
    targetFieldOfView = topFOV;
}

void KL_CarCamera::TPS() {
    const float dt = engine::Time::deltaTime();
    // The view flattens with speed: a rotation of 30 gives about 22 degrees at rest and 12.8 from
    // 200 km/h.
    const float pitch = rotation / (1.35f + Clamp01(speed / 200));
    transform().SetRotation(engine::Lerp(transform().rotation(), engine::Euler(pitch, 0, 0), dt * 3));
    const float s = Clamp01(speed / 400);
    const Vector3 rig = transform().position();
    const Vector3 car = playerCar->transform().position();
    const float x = rig.x + (car.x - rig.x) * Clamp01(dt * 5);
    // Speed pulls the camera back and slightly up. With the default sizes it is 6 m behind and 2.8
    // m high at rest, and 12 m behind and 3.4 m high from 400 km/h. Only x is eased; z is tied to
    // the car, so the car cannot outrun the view.
    targetPosition = Vector3(x, height / (3 - 0.5f * s), car.z - distance / (2 - s));
    transform().SetPosition(targetPosition);
    targetFieldOfView = tpsFOV;
}

void KL_CarCamera::FPS() {
    const float dt = engine::Time::deltaTime();
    transform().SetRotation(engine::Lerp(transform().rotation(), engine::kIdentity, dt * 2));
    if (TiltCamera()) {
        if (auto* rb = playerRigid.Get()) {
            const Vector3 v = transform().InverseTransformDirection(rb->velocity());
            const Vector3 e = transform().localEulerAngles();
            // Sideways speed turns and rolls the view: 4 m/s to the right gives 2 degrees of yaw
            // and -2 of roll.
            transform().SetLocalEulerAngles(Vector3(e.x, 0.5f * v.x, -0.5f * v.x));
        }
    }
    // hoodCam is not tested here; LateUpdate calls this method only when it is set.
    targetPosition = hoodCam->transform().position();
    transform().SetPosition(targetPosition);
    targetFieldOfView = fpsFOV;
}

// Follows a target that moves evenly between two frames, using the exact exponential solution
// instead of a plain blend, so the lag stays steady when the frame rate varies. On one axis, with
// the rig at 1, the target going from 2 to 3 and t about 1, v is 1 and the result is 2: still 1
// behind.
Vector3 KL_CarCamera::SmoothApproach(const Vector3& pastPosition, const Vector3& pastTarget,
                                     const Vector3& target, float delta) const {
    const Vector3 current = transform().position();
    if (engine::Time::timeScale() == 0 || delta == 0 || !std::isfinite(delta)) return current;
    // A position at the origin counts as not set yet, which is how the past positions start out.
    if (SameSpot(pastPosition, Vector3(0)) || SameSpot(pastTarget, Vector3(0)) ||
        SameSpot(target, Vector3(0)))
        return current;
    // The small addend keeps t above 0, so the division below holds even for a frame of zero
    // length.
    const float t = engine::Time::deltaTime() * delta + 0.00001f;
    const Vector3 v = (target - pastTarget) / t;
    const Vector3 result = target - v + (pastPosition - pastTarget + v) * std::exp(-t);
    if (SameSpot(result, Vector3(0)) || AllInfinite(result, 1) || AllInfinite(result, -1) ||
        !engine::IsFinite(result))
        return current;
    return result;
}

/*
 * Trembles the camera by moving this object around its starting local position. Update scales the
 * tremble by the car's speed against a threshold, while shake() overrides the current threshold
 * and maximum, which Update then eases back to their resting values. The car and the view mode
 * come from the KL_CarCamera above it.
 */
#include "game/player/KL_CarCameraShake.hpp"

#include <cmath>

#include "game/player/KL_CarCamera.hpp"
#include "platform/physics/Rigidbody.hpp"

using engine::Vector3;
using engine::mathf::Clamp01;

void KL_CarCameraShake::shake() {
    // A threshold of 1 m/s gives nearly any moving car the full amount.
    currentSpeedThreshold = 1;
    currentMaxShakeAmount = 0.18f;
}

void KL_CarCameraShake::Start() {
    carCamera = GetComponentInParent<KL_CarCamera>();
    initialPosition = transform().localPosition();
    currentMaxShakeAmount = maxShakeAmount;
    // Read once, so an offset added to the rig after this Start does not reach the threshold.
    targetThreshold = speedThreshold + (carCamera ? carCamera->carShakeThresholdAdd : 0.0f);
    currentSpeedThreshold = targetThreshold;
}

void KL_CarCameraShake::Update() {
    KL_CarCamera* rig = carCamera.Get();
    if (!rig || rig->cameraMode == KL_CarCamera::CameraMode::FPS || !rig->playerCar) {
        transform().SetLocalPosition(initialPosition);
        return;
    }
    if (!carRigid) carRigid = rig->playerCar->GetComponent<physics::Rigidbody>();
    physics::Rigidbody* rb = carRigid.Get();
    if (!rb) return;

    const float dt = engine::Time::deltaTime();
    const float ease = Clamp01(dt * 5);
    currentSpeedThreshold += (targetThreshold - currentSpeedThreshold) * ease;
    currentMaxShakeAmount += (maxShakeAmount - currentMaxShakeAmount) * ease;

    // A threshold at or below 0 means full shake as soon as the car moves, never a NaN.
    const float v = engine::Magnitude(rb->velocity());
    float ratio = 0;
    if (std::isfinite(v)) {
        if (currentSpeedThreshold > 0 && std::isfinite(currentSpeedThreshold))
            ratio = Clamp01(v / currentSpeedThreshold);
        else
            ratio = v > 0 ? 1.0f : 0.0f;
    }
    // With the default sizes, 50 m/s against a threshold of 100 gives 0.05 m.
    const float amount = minShakeAmount + (currentMaxShakeAmount - minShakeAmount) * ratio;
    const Vector3 p = engine::Random::InsideUnitSphere();
    const Vector3 local = transform().localPosition();
    // The goal is measured from initialPosition, not from the current place, so the random offsets
    // cannot add up and carry the camera away.
    transform().SetLocalPosition(local + (initialPosition + p * amount - local) * Clamp01(dt * 10));
}

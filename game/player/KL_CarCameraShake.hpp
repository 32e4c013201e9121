#pragma once
// The race camera's tremble: grows with the followed car's speed, and a short full shake on
// impacts. Offsets its own object locally; the camera sits on it or below it.
#include "platform/engine/Engine.hpp"

namespace physics {
class Rigidbody;
}
class KL_CarCamera;

class KL_CarCameraShake : public engine::Component {
  public:
    engine::Ref<KL_CarCamera> carCamera;
    engine::Ref<physics::Rigidbody> carRigid;
    float maxShakeAmount = 0.1f;  // m, resting maximum
    float minShakeAmount = 0;     // m, at a standstill
    float speedThreshold = 100;   // m/s at which the resting shake is full
    engine::Vector3 initialPosition{0};
    float targetThreshold = 0;
    float currentSpeedThreshold = 0;
    float currentMaxShakeAmount = 0;

    // A full shake at once, easing back over the next frames.
    void shake();

    void Start() override;
    void Update() override;
};

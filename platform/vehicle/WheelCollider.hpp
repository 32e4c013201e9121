#pragma once
// One wheel of a car: a suspension ray from this object's position straight down the car's up
// axis, with the wheel hanging up to suspensionDistance below. The car controller drives it.
#include "platform/engine/GameObject.hpp"

namespace vehicle {

class WheelCollider : public engine::Component {
  public:
    float radius = 0.34f;
    float suspensionDistance = 0.2f;  // suspension travel, m
    float suspensionSpring = 50000;   // N/m
    float suspensionDamper = 4500;    // N·s/m
    // Height above the wheel's base where the tyre forces act; kept for the game's ground rule,
    // the roll lever itself is the car's rollInfluence.
    float forceAppPointDistance = 0;
    float frictionSlip = 1.2f;                   // tyre grip
    bool steer = false;                          // turned by the steering
    bool power = false;                          // driven by the engine
    bool handbrake = false;                      // held by the handbrake
    engine::Ref<engine::GameObject> wheelModel;  // the visible wheel, placed each step

    // State after the last physics step.
    bool isGrounded = false;
    float compression = 0;  // 0 fully out .. 1 fully in
    float rpm = 0;
    float skid = 0;  // 0 gripping .. 1 sliding
    engine::Vector3 contactPoint{0};
    engine::Vector3 contactNormal{0, 1, 0};
    float motorForce = 0;  // N, last applied
    float brakeForce = 0;  // N, last applied
    float steerAngle = 0;  // degrees
};

}  // namespace vehicle

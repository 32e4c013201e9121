#include "game/traffic/KL_BarrierCollisionProtector.hpp"

#include "game/player/KL_CarCamera.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/vehicle/CarController.hpp"

void KL_BarrierCollisionProtector::OnTriggerStay(physics::Collider& other) {
    // Only a driven car is pushed back; traffic and loose objects pass.
    auto* car = other.gameObject()->GetComponentInParent<vehicle::CarController>();
    if (!car) return;
    physics::Rigidbody* rb = car->rigid();
    if (!rb) return;
    float push = collisionSide == CollisionSide::Left ? 50.0f : -50.0f;
    rb->AddForce({push, 0, 0}, physics::ForceMode::Acceleration);
    engine::Vector3 v = rb->velocity();
    rb->SetVelocity({0, v.y, v.z * 0.95f});
    engine::Vector3 w = rb->angularVelocity();
    rb->SetAngularVelocity({w.x, 0, 0});
    // The rig that started last may have gone with its scene.
    if (KL_CarCamera* cam = KL_CarCamera::Instance()) cam->shake();
}

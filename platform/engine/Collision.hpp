#pragma once
// What a collision callback is told about the other side.
#include <vector>

#include "platform/engine/Math.hpp"

namespace physics {
class Collider;
class Rigidbody;
}  // namespace physics

namespace engine {

class GameObject;

// Which report a contact or trigger pair gives this step: its first, a continuing, or its last.
enum class ContactPhase { Enter, Stay, Exit };

struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};
    float separation = 0;
    float impulse = 0;
};

struct Collision {
    physics::Collider* collider = nullptr;    // the other collider
    physics::Rigidbody* rigidbody = nullptr;  // the other body, if any
    GameObject* gameObject = nullptr;         // the other collider's object
    int layer = 0;                            // the other object's layer
    Vector3 impulse{0};                       // total impulse on this pair in this step (N·s)
    float impulseMagnitude = 0;               // sum of the contact impulses along their normals
    Vector3 relativeVelocity{0};
    int contactCount = 0;
    std::vector<ContactPoint> contacts;
};

}  // namespace engine

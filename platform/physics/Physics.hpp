#pragma once
// Scene queries and world settings, as static calls.
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Layers.hpp"

namespace physics {

class Collider;
class Rigidbody;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    engine::Vector3 point{0};
    engine::Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    bool isTrigger = false;
    engine::GameObject* gameObject() const;  // the collider's object
    engine::Transform* transform() const;    // the body's object, else the collider's
};

class Physics {
  public:
    // The nearest hit along the ray within maxDistance on a layer in mask.
    static bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                        engine::LayerMask mask = engine::Layers::kDefaultRaycast, RaycastHit* hit = nullptr,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, RaycastHit* hit,
                        float maxDistance, engine::LayerMask mask = engine::Layers::kDefaultRaycast,
                        QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(origin, direction, maxDistance, mask, hit, triggers);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction,
                                              float maxDistance,
                                              engine::LayerMask mask = engine::Layers::kDefaultRaycast,
                                              QueryTriggers triggers = QueryTriggers::Collide);

    // The layer collision matrix; every pair collides by default.
    static void SetLayerCollision(int a, int b, bool collide);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
    static bool GetLayerCollision(int a, int b);
    static void ResetLayerCollisions();

    static engine::Vector3 gravity();
    static void SetGravity(const engine::Vector3& g);

    // Bodies and static colliders take the poses game code gave their objects, now.
    static void SyncTransforms();
    // Ray casts sync first (on by default).
    static bool autoSyncTransforms;

    // Moves these objects (and with them their bodies and colliders) by offset in one go,
    // keeping velocities and contacts: the world shift that keeps coordinates small.
    static void ShiftOrigin(const std::vector<engine::Transform*>& roots, const engine::Vector3& offset);

    // Counts, for tests and benchmarks.
    static int BodyCount();
    static int ColliderCount();
};

}  // namespace physics

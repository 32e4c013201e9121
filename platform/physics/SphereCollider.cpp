/*
 * Turns the radius and scale into the Bullet sphere, volume and half extents that Rigidbody::Build
 * uses, taking the largest absolute scale axis so that the result stays round.
 */
#include "platform/physics/SphereCollider.hpp"

#include "platform/physics/World.hpp"

namespace physics {

namespace {
float MaxAbs(const engine::Vector3& s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

void SphereCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    Changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const engine::Vector3& scale) const {
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero radius from making an empty
    // shape.
    return std::make_unique<btSphereShape>(std::max(radius_ * MaxAbs(scale), 1e-3f));
}

float SphereCollider::Volume(const engine::Vector3& scale) const {
    float r = radius_ * MaxAbs(scale);
    return 4.0f / 3.0f * engine::kPi * r * r * r;
}

engine::Vector3 SphereCollider::LocalExtents(const engine::Vector3& scale) const {
    return engine::Vector3(radius_ * MaxAbs(scale));
}

}  // namespace physics

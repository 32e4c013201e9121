/*
 * Builds a capsule's Bullet shape, volume and half extents from its radius, height and axis. All
 * three start from Scaled, so they agree on the scaled size, and each setter ends in Changed.
 */
#include "platform/physics/CapsuleCollider.hpp"

#include "platform/physics/World.hpp"

namespace physics {

namespace {
// Radius scales with the larger of the two cross axes, height with the capsule's own axis.
void Scaled(const CapsuleCollider& c, const engine::Vector3& scale, float& r, float& h) {
    engine::Vector3 s = glm::abs(scale);
    int a = c.direction();
    float cross = a == 0 ? std::max(s.y, s.z) : a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    r = c.radius() * cross;
    // Height never falls below the two caps: radius 0.5, height 2 along y at scale (3, 1, 1) gives
    // r 1.5 and h 3, a sphere.
    h = std::max(c.height() * s[a], 2 * r);
}
}  // namespace

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    Changed();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = std::fabs(h);
    Changed();
}
void CapsuleCollider::SetDirection(int axis) {
    // Clamped because the axis is used as a vector index.
    direction_ = std::clamp(axis, 0, 2);
    Changed();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const engine::Vector3& scale) const {
    float r, h;
    Scaled(*this, scale, r, h);
    r = std::max(r, 1e-3f);
    // Bullet wants the length between the cap centres: h 2 with r 0.5 leaves 1. The clamp matters
    // when r was just raised to its floor.
    btScalar cyl = std::max<btScalar>(h - 2 * r, 0);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
    return std::make_unique<btCapsuleShape>(r, cyl);
}

float CapsuleCollider::Volume(const engine::Vector3& scale) const {
    float r, h;
    Scaled(*this, scale, r, h);
    return engine::kPi * r * r * (h - 2 * r) + 4.0f / 3.0f * engine::kPi * r * r * r;
}

engine::Vector3 CapsuleCollider::LocalExtents(const engine::Vector3& scale) const {
    float r, h;
    Scaled(*this, scale, r, h);
    engine::Vector3 e(r);
    e[direction_] = h * 0.5f;
    return e;
}

}  // namespace physics

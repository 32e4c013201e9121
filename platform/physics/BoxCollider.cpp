/*
 * Turns a box's full size and a scale into a Bullet box, a volume and half extents; a new size
 * goes through Changed so a registered collider is registered again.
 */
#include "platform/physics/BoxCollider.hpp"

#include "platform/physics/World.hpp"

namespace physics {

void BoxCollider::SetSize(const engine::Vector3& s) {
    size_ = glm::abs(s);
    Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const engine::Vector3& scale) const {
    // Half sizes are floored at 0.001: size (2, 0, 4) at scale 1 gives (1, 0.001, 2).
    engine::Vector3 h = glm::max(LocalExtents(scale), engine::Vector3(1e-3f));
    auto s = std::make_unique<btBoxShape>(ToBt(h));
    // The margin sits inside the box; keep it small next to thin sides.
    s->setMargin(std::min<btScalar>(0.04, std::min({h.x, h.y, h.z}) * 0.2));
    return s;
}

float BoxCollider::Volume(const engine::Vector3& scale) const {
    engine::Vector3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

engine::Vector3 BoxCollider::LocalExtents(const engine::Vector3& scale) const {
    return glm::abs(size_ * scale) * 0.5f;
}

}  // namespace physics

/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * unregisters it, and a change while registered does both in turn. It also finds the body the
 * collider belongs to and its world-space box.
 */
#include "platform/physics/Collider.hpp"

#include "platform/physics/World.hpp"

namespace physics {

Collider::Collider() = default;
Collider::~Collider() {
    // The world holds a raw pointer to object_, so it has to let go before the member is freed.
    if (object_ && World::Get().alive()) World::Get().bt()->removeCollisionObject(object_.get());
}

void Collider::OnEnable() {
    World::Get().Register(this);
}
void Collider::OnDisable() {
    World::Get().Unregister(this);
}
void Collider::OnDestroy() {
    World::Get().Unregister(this);
}

void Collider::Changed() {
    if (!registered_) return;
    World::Get().Unregister(this);
    World::Get().Register(this);
}

void Collider::SetIsTrigger(bool t) {
    if (t == trigger_) return;
    trigger_ = t;
    Changed();
}

void Collider::SetCenter(const engine::Vector3& c) {
    center_ = c;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Registration has already resolved the owner; before that, the nearest body walking up from
    // this object wins.
    if (registered_) return owner_;
    for (const engine::Transform* t = &const_cast<Collider*>(this)->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    engine::Transform& t = const_cast<Collider*>(this)->transform();
    engine::Vector3 scale = t.lossyScale();
    engine::Vector3 e = LocalExtents(scale);
    glm::mat3 r = glm::mat3_cast(t.rotation());
    Bounds b;
    b.center = t.position() + t.rotation() * (center_ * scale);
    // Sums each rotated half size's reach along a world axis: (2, 1, 1) turned 90 degrees about y
    // becomes (1, 1, 2).
    for (int a = 0; a < 3; ++a)
        b.extents[a] = std::fabs(r[0][a]) * e.x + std::fabs(r[1][a]) * e.y + std::fabs(r[2][a]) * e.z;
    return b;
}

}  // namespace physics

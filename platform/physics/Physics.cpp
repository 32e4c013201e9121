/*
 * Static front to the one physics World: ray casts, the layer matrix, gravity and transform
 * syncing. A cast first checks that the world is alive and the ray usable, then brings the world
 * up to date, and only then queries it. Layer masks and gravity are stored in the World itself, so
 * they can be set while it is not alive.
 */
#include "platform/physics/Physics.hpp"

#include "platform/physics/World.hpp"

namespace physics {

bool Physics::autoSyncTransforms = true;

engine::GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
engine::Transform* RaycastHit::transform() const {
    // The body's object wins over the collider's, so a hit on a child collider gives the transform
    // of the whole body.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

namespace {
bool Ray(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance, btVector3& from,
         btVector3& to) {
    engine::Vector3 d = engine::Normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused too, along with zero and
    // negative ones.
    if (engine::SqrMagnitude(d) == 0 || !(maxDistance > 0)) return false;
    // The cap keeps the end point finite when the caller passes an infinite distance.
    btScalar len = std::min<btScalar>(maxDistance, 1e6);
    from = ToBt(origin);
    to = from + ToBt(d) * len;
    return true;
}
}  // namespace

bool Physics::Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                      engine::LayerMask mask, RaycastHit* hit, QueryTriggers triggers) {
    btVector3 from, to;
    World& w = World::Get();
    if (!w.alive() || !Ray(origin, direction, maxDistance, from, to)) return false;
    // Runs even with autoSyncTransforms off; that switch only governs the poses.
    w.SyncStructure();
    if (autoSyncTransforms) w.SyncTransforms(false, 0);
    return w.Raycast(from, to, mask, triggers == QueryTriggers::Ignore, nullptr, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction,
                                            float maxDistance, engine::LayerMask mask,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    World& w = World::Get();
    if (!w.alive() || !Ray(origin, direction, maxDistance, from, to)) return out;
    w.SyncStructure();
    if (autoSyncTransforms) w.SyncTransforms(false, 0);
    w.RaycastAll(from, to, mask, triggers == QueryTriggers::Ignore, out);
    return out;
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    // Outside 0..31 the shift below would be undefined for a 32-bit mask, so such layers are
    // ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    World& w = World::Get();
    if (collide) {
        // Both directions are written to keep the matrix symmetric: layers 8 and 9 set bit 9 in
        // entry 8 and bit 8 in entry 9.
        w.layerMask[a] |= 1u << b;
        w.layerMask[b] |= 1u << a;
    } else {
        w.layerMask[a] &= ~(1u << b);
        w.layerMask[b] &= ~(1u << a);
    }
}
bool Physics::GetLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return World::Get().LayersCollide(a, b);
}
void Physics::ResetLayerCollisions() {
    for (auto& m : World::Get().layerMask) m = 0xFFFFFFFFu;
}

engine::Vector3 Physics::gravity() {
    return FromBt(World::Get().gravity);
}
void Physics::SetGravity(const engine::Vector3& g) {
    World& w = World::Get();
    w.gravity = ToBt(g);
    // The live Bullet world has its own gravity, so the stored value must be handed on.
    if (w.alive()) w.bt()->setGravity(w.gravity);
}

void Physics::SyncTransforms() {
    World& w = World::Get();
    w.SyncStructure();
    w.SyncTransforms(false, 0);
}

void Physics::ShiftOrigin(const std::vector<engine::Transform*>& roots, const engine::Vector3& offset) {
    // Null entries are skipped. Don't list an object together with its ancestor, or it moves by
    // the offset twice.
    for (auto* t : roots)
        if (t) t->SetPosition(t->position() + offset);
    SyncTransforms();
}

int Physics::BodyCount() {
    return World::Get().bodyCount();
}
int Physics::ColliderCount() {
    return World::Get().colliderCount();
}

}  // namespace physics

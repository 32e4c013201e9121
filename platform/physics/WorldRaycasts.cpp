// Ray casts: the nearest hit, or every hit, within a layer mask.
#include <algorithm>
#include <vector>

#include "platform/physics/WorldParts.hpp"

namespace physics {

namespace {

// Runs a segment through Bullet's rayTest and turns what it strikes into RaycastHit records. Both
// casts bring structure and boxes up to date first, then hand Bullet a callback carrying a
// RayFilter. The filter is asked twice: Wanted, per object, before the shape test, and Accept, per
// hit, once the collider struck can be told. ClosestCb shortens the ray with each nearer hit,
// while AllCb leaves it whole and collects.
struct RayFilter {
    engine::LayerMask mask;
    bool ignoreTriggers;
    const btCollisionObject* exclude;
    bool Passes(const Collider* c) const {
        return !(ignoreTriggers && c->isTrigger()) && (mask & engine::Layers::Bit(c->gameObject()->layer));
    }
    // Whether any collider this object stands for could be a hit: the shape test is skipped if not.
    bool Wanted(const btCollisionObject* obj) const {
        if (obj == exclude) return false;
        Owner w = Owner::Of(obj);
        if (w.collider) return Passes(w.collider);
        if (!w.body) return false;
        // A body's compound can hold colliders on different layers, so one that passes is enough
        // here; Accept weeds out the others hit by hit.
        for (const Collider* c : w.body->colliders())
            if (c && Passes(c)) return true;
        return false;
    }
    Collider* Accept(const btCollisionObject* obj, const btCollisionWorld::LocalRayResult& r) const {
        if (obj == exclude) return nullptr;
        Owner w = Owner::Of(obj);
        // For a compound, Bullet puts the child's index in m_triangleIndex; -1 stands in when
        // there is no shape info.
        Collider* c = w.ColliderFor(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c) return nullptr;
        if (ignoreTriggers && c->isTrigger()) return nullptr;
        if (!(mask & engine::Layers::Bit(c->gameObject()->layer))) return nullptr;
        return c;
    }
};

void FillHit(RaycastHit& h, Collider* c, const btVector3& from, const btVector3& to, btScalar frac,
             const btVector3& normal) {
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.isTrigger = c->isTrigger();
    h.point = FromBt(from.lerp(to, frac));
    h.normal = FromBt(normal.normalized());
    // frac runs from 0 at from to 1 at to: a ray 20 long with frac 0.25 gives a distance of 5.
    h.distance = static_cast<float>((to - from).length() * frac);
}

struct ClosestCb : btCollisionWorld::RayResultCallback {
    RayFilter f;
    Collider* best = nullptr;
    btVector3 normal{0, 1, 0};
    bool needsCollision(btBroadphaseProxy* p) const override {
        return f.Wanted(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = f.Accept(r.m_collisionObject, r);
        // Returning the fraction unchanged keeps a refused collider from shortening the ray, so
        // what stands behind it can still be hit. On equal fractions the earlier hit stays.
        if (!c || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        best = c;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // A normal in the object's own space is turned by the basis alone, since a direction takes
        // no translation.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

struct AllCb : btCollisionWorld::RayResultCallback {
    RayFilter f;
    btVector3 from, to;
    std::vector<RaycastHit>* out;
    bool needsCollision(btBroadphaseProxy* p) const override {
        return f.Wanted(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = f.Accept(r.m_collisionObject, r);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        FillHit(h, c, from, to, r.m_hitFraction, n);
        out->push_back(h);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep going
    }
};

}  // namespace

bool World::Raycast(const btVector3& from, const btVector3& to, engine::LayerMask mask, bool ignoreTriggers,
                    const btCollisionObject* exclude, RaycastHit* hit, RawHit* raw) {
    if (!bt_) return false;
    // Structure first, then the boxes: rayTest finds objects by their broadphase boxes, and a
    // moving body placed since the last step may still have its old one.
    SyncStructure();
    FreshenBoxes();
    ClosestCb cb;
    cb.f = {mask, ignoreTriggers, exclude};
    bt_->world.rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) FillHit(*hit, cb.best, from, to, cb.m_closestHitFraction, cb.normal);
    if (raw) raw->fraction = cb.m_closestHitFraction, raw->normal = cb.normal.normalized();
    return true;
}

void World::RaycastAll(const btVector3& from, const btVector3& to, engine::LayerMask mask,
                       bool ignoreTriggers, std::vector<RaycastHit>& out) {
    if (!bt_) return;
    SyncStructure();
    FreshenBoxes();
    AllCb cb;
    cb.f = {mask, ignoreTriggers, nullptr};
    cb.from = from, cb.to = to, cb.out = &out;
    bt_->world.rayTest(from, to, cb);
    // out is not cleared, so hits it already held are sorted in with the new ones; equal distances
    // keep their order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace physics

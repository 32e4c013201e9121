#include "platform/physics/World.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/engine/BlockPool.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/physics/WorldParts.hpp"

namespace physics {

namespace {

// Bullet's own memory (collision objects, shapes, broadphase proxies and tree nodes, a scene's
// worth of each) comes from the runtime's pool too, so that a scene's physics goes as cheaply as
// its objects. Bullet's free says nothing of the size: each block starts with a header that does.
struct alignas(16) BulletBlock {
    size_t bytes;  // what was taken from the pool, header included
    void* raw;     // for an over-aligned block, where its heap allocation starts; else null
};
static_assert(sizeof(BulletBlock) == 16);

void* BulletAlloc(size_t size, int alignment) {
    if (alignment <= static_cast<int>(alignof(BulletBlock))) {
        const size_t bytes = size + sizeof(BulletBlock);
        auto* b = static_cast<BulletBlock*>(engine::BlockPool::New(bytes));
        b->bytes = bytes;
        b->raw = nullptr;
        return b + 1;
    }
    const size_t a = static_cast<size_t>(alignment);
    char* raw = static_cast<char*>(::operator new(size + a + sizeof(BulletBlock)));
    const auto at = (reinterpret_cast<uintptr_t>(raw) + sizeof(BulletBlock) + a - 1) & ~(a - 1);
    auto* b = reinterpret_cast<BulletBlock*>(at) - 1;
    b->bytes = 0;
    b->raw = raw;
    return b + 1;
}

void BulletFree(void* p) {
    if (!p) return;
    auto* b = static_cast<BulletBlock*>(p) - 1;
    if (b->raw)
        ::operator delete(b->raw);
    else
        engine::BlockPool::Delete(b, b->bytes);
}

// Set while the program starts, before anything of Bullet's is made.
[[maybe_unused]] const bool g_bulletInPool = [] {
    btAlignedAllocSetCustomAligned(&BulletAlloc, &BulletFree);
    return true;
}();

constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

// The layer matrix can change while a pair is cached; the narrow phase checks it again.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!World::Get().PairAllowed(a, b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

World::Bt::Bt() {
    dispatcher.setNearCallback(NearCallback);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Boxes cover where a body is, not where the step may take it: the velocity prediction
    // below keeps pairs found in time, and a fast body is swept by the world itself.
    world.getDispatchInfo().m_useContinuous = false;
    // A moving thing's box reaches half its size ahead in the way it goes, so a car at traffic
    // speed is put back in the broadphase's tree every few steps instead of every step.
    broadphase.setVelocityPrediction(0.5);
}

Owner Owner::Of(const btCollisionObject* o) {
    Owner w;
    if (!o) return w;
    if (o->getUserIndex() == kBodyTag) w.body = static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderTag) w.collider = static_cast<Collider*>(o->getUserPointer());
    return w;
}
engine::GameObject* Owner::object() const {
    return body ? body->gameObject() : collider ? collider->gameObject() : nullptr;
}
Rigidbody* Owner::attachedBody() const {
    return body ? body : collider ? collider->owner_ : nullptr;
}
Collider* Owner::ColliderFor(int childIndex) const {
    if (collider) return collider;
    if (!body) return nullptr;
    auto& cs = body->colliders_;
    if (childIndex >= 0 && childIndex < static_cast<int>(cs.size())) return cs[childIndex];
    return cs.size() == 1 ? cs[0] : nullptr;
}

World& World::Get() {
    // Never torn down: bodies may outlive static destruction at exit.
    static World* w = new World();
    return *w;
}

World::World() {
    for (auto& m : layerMask) m = 0xFFFFFFFFu;
}

void World::Create() {
    if (bt_) return;
    bt_ = std::make_unique<Bt>();
    bt_->world.setGravity(gravity);
    engine::Runtime::AddSystem(this);
}

btDiscreteDynamicsWorld* World::bt() {
    Create();
    SettleScenery();
    return &bt_->world;
}

// A world with nothing in it starts afresh, so a run never depends on the runs before it.
void World::DestroyWorldIfEmpty() {
    if (!bt_ || !bodies_.empty() || !colliders_.empty()) return;
    if (bt_->world.getNumCollisionObjects() != 0 || bt_->world.getNumConstraints() != 0) return;
    if (!listeners_.empty()) return;
    pairs_.clear();
    scenery_.clear();
    bt_.reset();
}

bool World::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    Owner oa = Owner::Of(a), ob = Owner::Of(b);
    if (!oa || !ob) return true;
    Rigidbody* ra = oa.attachedBody();
    Rigidbody* rb = ob.attachedBody();
    if (!ra && !rb) return false;  // two static things never meet
    if (ra == rb) return false;    // a body and its own triggers
    auto* ga = oa.object();
    auto* gb = ob.object();
    return LayersCollide(ga->layer, gb->layer);
}

const std::vector<World::Watched>& World::Standalone() {
    if (standaloneDirty_) {
        standaloneDirty_ = false;
        standalone_.clear();
        riding_.clear();
        for (auto* c : colliders_)
            if (c && c->object_) {
                standalone_.push_back({c, &c->transform()});
                if (c->owner_) riding_.push_back(standalone_.back());
            }
    }
    return standalone_;
}

void World::MovedBody(Rigidbody* rb) {
    if (rb->kinematic_) {
        SettleScenery();
        bt_->world.updateSingleAabb(rb->body_.get());
        return;
    }
    if (!rb->boxStale_) staleBoxes_.push_back(rb);
    rb->boxStale_ = true;
}

void World::ForgetStaleBox(Rigidbody* rb) {
    if (!rb->boxStale_) return;
    rb->boxStale_ = false;
    engine::EraseFromBack(staleBoxes_, rb);
}

void World::BoxesSetByStep() {
    for (auto* rb : staleBoxes_) rb->boxStale_ = false;
    staleBoxes_.clear();
}

void World::FreshenBoxes() {
    SettleScenery();
    for (auto* rb : staleBoxes_) {
        rb->boxStale_ = false;
        if (rb->body_ && rb->body_->isInWorld()) bt_->world.updateSingleAabb(rb->body_.get());
    }
    staleBoxes_.clear();
}

void World::SceneUnloading() {
    held_ = true;
    if (slotsStale_)
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
    slotsStale_ = false;
}

void World::SceneUnloaded() {
    held_ = false;
    if (leaving_ > 0) {
        standaloneDirty_ = true;
        std::erase(colliders_, nullptr);
        leaving_ = 0;
        slotsStale_ = !colliders_.empty();
    }
    ReleaseParked();
    SyncStructure();
    DestroyWorldIfEmpty();
}

void World::Park(std::unique_ptr<btCollisionObject> object) {
    // Nothing may find it any more: queries skip an object that stands for no one.
    object->setUserIndex(0);
    object->setUserPointer(nullptr);
    parked_.push_back(std::move(object));
}

void World::ReleaseParked() {
    if (bt_ && !parked_.empty()) {
        const bool whole = bodies_.empty() && colliders_.empty() && listeners_.empty() &&
                           bt_->world.getNumConstraints() == 0 &&
                           bt_->world.getNumCollisionObjects() == static_cast<int>(parked_.size());
        if (whole)
            DropWholeWorld();
        else
            for (auto& o : parked_) bt_->world.removeCollisionObject(o.get());  // in the order they left
    }
    parked_.clear();
    parkedShapes_.clear();
}

// Bullet's world takes its objects out one by one when it goes, each out of the broadphase's tree
// and the pair cache; with nothing left to keep, its parts are freed whole instead.
void World::DropWholeWorld() {
    bt_->world.getCollisionObjectArray().clear();
    btOverlappingPairCache* cache = bt_->broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], &bt_->dispatcher);
    // The broadphase frees its trees and pair cache but not the proxies, which its stage lists
    // hold. Every object in the world is parked and goes right after, without a look at its
    // handle: its proxy goes here, and the objects are not walked once more to forget theirs.
    for (auto*& list : bt_->broadphase.m_stageRoots)
        while (list) {
            btDbvtProxy* next = list->links[1];
            list->~btDbvtProxy();
            btAlignedFree(list);
            list = next;
        }
    parked_.clear();
    pairs_.clear();
    scenery_.clear();
    bt_.reset();
}

void World::Register(Rigidbody* rb) {
    Create();
    if (!rb->registered_) bodies_.push_back(rb);
    rb->registered_ = true;
    rb->shapeDirty_ = true;
    if (!rb->id_) rb->id_ = NextId();
    // Only the colliders below a new body can change hands.
    for (auto* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->registered_) unresolved_.push_back(c);
    dirty_ = true;
    SyncStructure();
}

void World::Unregister(Rigidbody* rb) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    engine::EraseFromBack(bodies_, rb);
    rb->Release();
    for (auto* c : colliders_)
        if (c && c->owner_ == rb) {
            c->owner_ = nullptr, c->childIndex_ = -2;  // re-resolve below
            unresolved_.push_back(c);
            standaloneDirty_ = true;
        }
    dirty_ = true;
    SyncStructure();
    DestroyWorldIfEmpty();
}

void World::Register(Collider* c) {
    Create();
    if (!c->registered_) {
        c->slot_ = colliders_.size();
        colliders_.push_back(c);
        standaloneDirty_ = true;
    }
    c->registered_ = true;
    c->childIndex_ = -2;  // unresolved
    if (!c->id_) c->id_ = NextId();
    unresolved_.push_back(c);
    dirty_ = true;
    SyncStructure();
}

void World::Unregister(Collider* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    // A whole scene's colliders leave together: they are dropped from the list in one pass.
    if (held_ && c->slot_ < colliders_.size() && colliders_[c->slot_] == c) {
        colliders_[c->slot_] = nullptr;
        ++leaving_;
    } else {
        if (colliders_.empty() || colliders_.back() != c) slotsStale_ = true;
        engine::EraseFromBack(colliders_, c);
    }
    standaloneDirty_ = true;
    DetachStandalone(c);
    if (c->owner_) {
        c->owner_->shapeDirty_ = true;
        // Until the body is rebuilt, its compound's slot for this collider reports nothing.
        std::replace(c->owner_->colliders_.begin(), c->owner_->colliders_.end(), c,
                     static_cast<Collider*>(nullptr));
    }
    c->owner_ = nullptr;
    c->childIndex_ = -1;
    std::replace(unresolved_.begin(), unresolved_.end(), c, static_cast<Collider*>(nullptr));
    for (auto& p : pairs_)
        if (p.a.Raw() == c || p.b.Raw() == c) p.a.Reset(), p.b.Reset();
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const PairState& p) { return !p.a.Raw(); }),
                 pairs_.end());
    dirty_ = true;
    SyncStructure();
    DestroyWorldIfEmpty();
}

void World::AttachStandalone(Collider* c) {
    auto* obj = new btCollisionObject();
    c->shape_ = c->MakeShape(c->transform().lossyScale());
    obj->setCollisionShape(c->shape_.get());
    obj->setUserIndex(kColliderTag);
    obj->setUserPointer(c);
    int flags = obj->getCollisionFlags();
    if (c->trigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    obj->setCollisionFlags(flags);
    c->lastPos_ = c->transform().position();
    c->lastRot_ = c->transform().rotation();
    btTransform t(ToBt(c->lastRot_),
                  ToBt(c->lastPos_ + c->lastRot_ * (c->center_ * c->transform().lossyScale())));
    obj->setWorldTransform(t);
    obj->setInterpolationWorldTransform(t);
    c->object_.reset(obj);
    standaloneDirty_ = true;
    if (c->trigger_) {
        SettleScenery();
        bt_->world.addCollisionObject(obj, -1, -1);
    } else {
        scenery_.push_back({c, obj, t.getOrigin()});
    }
}

void World::DetachStandalone(Collider* c) {
    if (!c->object_) return;
    standaloneDirty_ = true;
    if (!c->object_->getBroadphaseHandle()) {
        for (size_t i = scenery_.size(); i-- > 0;)
            if (scenery_[i].c == c) {
                scenery_.erase(scenery_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    } else if (holding()) {
        Park(std::move(c->object_));
        Park(std::move(c->shape_));
    } else if (bt_)
        bt_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->shape_.reset();
}

void World::ResolveCollider(Collider* c) {
    Rigidbody* owner = nullptr;
    for (engine::Transform* t = &c->transform(); t && !owner; t = t->parent())
        for (auto* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->registered_) {
                owner = rb;
                break;
            }
    bool standalone = c->trigger_ || !owner;
    bool wasStandalone = c->object_ != nullptr;
    if (c->childIndex_ != -2 && owner == c->owner_ && standalone == wasStandalone) return;
    if (c->owner_) c->owner_->shapeDirty_ = true;
    DetachStandalone(c);
    c->owner_ = owner;
    standaloneDirty_ = true;
    c->childIndex_ = -1;
    if (standalone)
        AttachStandalone(c);
    else
        owner->shapeDirty_ = true;
}

void World::SyncStructure() {
    if (!dirty_ || !bt_ || held_) return;
    dirty_ = false;
    // Colliders that were added, or whose body came or went, find their body.
    std::vector<Collider*> resolve = std::move(resolving_);
    resolve.clear();
    resolve.swap(unresolved_);
    for (auto* c : resolve)
        if (c && c->registered_) ResolveCollider(c);
    resolving_ = std::move(resolve);
    // Bodies whose colliders changed are rebuilt from them, in the order they were registered.
    bool rebuild = false;
    for (auto* rb : bodies_)
        if (rb->shapeDirty_) rb->colliders_.clear(), rebuild = true;
    if (!rebuild) return;
    for (auto* c : colliders_)
        if (c && c->owner_ && c->owner_->shapeDirty_ && !c->trigger_) {
            c->childIndex_ = static_cast<int>(c->owner_->colliders_.size());
            c->owner_->colliders_.push_back(c);
        }
    for (auto* rb : bodies_)
        if (rb->shapeDirty_) rb->Build();
}

void World::SyncTransforms(bool fromStep, float dt) {
    if (!bt_) return;
    SettleScenery();
    for (auto* rb : bodies_) {
        if (!rb->body_) continue;
        engine::Transform& tr = rb->transform();
        // Only a transform that changed since the body last read it can have moved.
        bool moved = false;
        if (tr.changes() != rb->lastChanges_) {
            moved = tr.position() != rb->lastPos_ || tr.rotation() != rb->lastRot_;
            if (!moved) rb->lastChanges_ = tr.changes();
        }
        if (rb->kinematic_) {
            btVector3 before = rb->body_->getWorldTransform().getOrigin();
            if (moved) rb->PlaceFromObject();
            if (fromStep && dt > 0)
                rb->body_->setLinearVelocity(
                    moved ? (rb->body_->getWorldTransform().getOrigin() - before) / dt : btVector3(0, 0, 0));
        } else if (moved) {
            rb->PlaceFromObject();
        }
    }
    for (auto [c, where] : Standalone()) {
        engine::Transform& tr = *where;
        if (tr.changes() == c->lastChanges_) continue;
        Vector3 p = tr.position();
        Quaternion q = tr.rotation();
        c->lastChanges_ = tr.changes();
        if (p == c->lastPos_ && q == c->lastRot_) continue;
        c->lastPos_ = p;
        c->lastRot_ = q;
        btTransform t(ToBt(q), ToBt(p + q * (c->center_ * tr.lossyScale())));
        c->object_->setWorldTransform(t);
        c->object_->setInterpolationWorldTransform(t);
        bt_->world.updateSingleAabb(c->object_.get());
    }
}

void World::AddListener(StepListener* l) {
    Create();
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void World::RemoveListener(StepListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
    DestroyWorldIfEmpty();
}

void World::FixedStep(float dt) {
    if (!bt_ || dt <= 0) return;
    SyncStructure();
    SettleScenery();
    SyncTransforms(true, dt);
    for (auto* rb : bodies_) {
        btRigidBody* b = rb->body_.get();
        if (!b || rb->kinematic_) continue;
        btScalar kl = std::clamp<btScalar>(1 - btScalar(rb->drag_) * dt, 0, 1);
        btScalar ka = std::clamp<btScalar>(1 - btScalar(rb->angularDrag_) * dt, 0, 1);
        if (kl != 1) b->setLinearVelocity(b->getLinearVelocity() * kl);
        if (ka != 1) b->setAngularVelocity(b->getAngularVelocity() * ka);
        rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
    }
    auto listeners = listeners_;
    for (auto* l : listeners) l->BeforeStep(dt);
    auto& before = poseBefore_;
    before.clear();
    for (auto* rb : bodies_) before.push_back(rb->body_ ? rb->body_->getWorldTransform() : btTransform());
    bt_->world.stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i];
        btRigidBody* b = rb->body_.get();
        if (!b || rb->kinematic_) continue;
        Sweep(rb, before[i]);
        btVector3 w = b->getAngularVelocity();
        btScalar wmax = rb->maxAngularVelocity_;
        if (w.length2() > wmax * wmax) b->setAngularVelocity(w * (wmax / w.length()));
        rb->WriteBackToObject();
    }
    // Triggers riding on bodies follow them at once.
    Standalone();
    for (auto [c, where] : riding_) {
        engine::Transform& tr = *where;
        c->lastPos_ = tr.position();
        c->lastRot_ = tr.rotation();
        c->lastChanges_ = tr.changes();
        btTransform t(ToBt(c->lastRot_), ToBt(c->lastPos_ + c->lastRot_ * (c->center_ * tr.lossyScale())));
        c->object_->setWorldTransform(t);
        bt_->world.updateSingleAabb(c->object_.get());
    }
    listeners = listeners_;
    for (auto* l : listeners) l->AfterStep(dt);
    Report();
}

// ---- Continuous collision ------------------------------------------------------------------

namespace {

// The first thing the moving box runs into, ignoring what it only slides along.
struct SweepCb : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    btVector3 motion;
    SweepCb(const btCollisionObject* m, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(m), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == me || !o->hasContactResponse()) return false;
        return World::Get().PairAllowed(me, o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= -0.05 * motion.length()) return 1;  // not heading into it
        if (r.m_hitFraction <= 0) return 1;                      // already touching: the contacts handle it
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

// A body that moved farther than its own thickness in one step is put back where its box first
// touched something on the way, keeping its velocity, so the next step's contacts take the hit.
void World::Sweep(Rigidbody* rb, const btTransform& from) {
    btRigidBody* b = rb->body_.get();
    if (rb->sweepThreshold_ <= 0) return;
    btTransform to = b->getWorldTransform();
    btVector3 motion = to.getOrigin() - from.getOrigin();
    if (motion.length2() <= btScalar(rb->sweepThreshold_) * rb->sweepThreshold_) return;
    btVector3 half = ToBt(rb->sweepHalf_) - btVector3(0.02, 0.02, 0.02);
    half.setMax(btVector3(0.01, 0.01, 0.01));
    btBoxShape box(half);
    box.setMargin(0.01);
    btTransform off(btQuaternion::getIdentity(), ToBt(rb->sweepCenter_));
    btTransform f = from * off, t = to * off;
    SweepCb cb(b, f.getOrigin(), t.getOrigin());
    bt_->world.convexSweepTest(&box, f, t, cb, 0);
    if (!cb.hasHit() || cb.m_closestHitFraction >= 1) return;
    btScalar k = cb.m_closestHitFraction;
    btTransform back(from.getRotation().slerp(to.getRotation(), k), from.getOrigin().lerp(to.getOrigin(), k));
    b->setWorldTransform(back);
    b->setInterpolationWorldTransform(back);
    bt_->world.updateSingleAabb(b);
}
}  // namespace physics

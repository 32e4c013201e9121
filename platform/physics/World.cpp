#include "platform/physics/World.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Registry.hpp"
#include "platform/physics/MovingOnlyWorld.hpp"

namespace physics {

namespace {

constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// Contact points farther apart than this do not count as touching.
constexpr btScalar kTouchDistance = 0.01;

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return World::Get().PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                        static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// The layer matrix can change while a pair is cached; the narrow phase checks it again.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!World::Get().PairAllowed(a, b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};

}  // namespace

struct StepWorld : MovingOnlyWorld {
    using MovingOnlyWorld::MovingOnlyWorld;
    void updateAabbs() override {
        World::Get().BoxesSetByStep();
        RefreshMovingBoxes();
    }
    void predictUnconstraintMotion(btScalar dt) override { DampMovingBodies(dt); }
    void createPredictiveContacts(btScalar dt) override { PredictiveContactsOfSweptBodies(dt); }
    // A box that leaves its slack in the broadphase's tree is put back and, one by one, paired
    // with what it now touches: cheapest while few do so a step. When a crowd does (a big traffic
    // pool places dozens of cars again every frame), one pass over the two trees each step is
    // cheaper. Bullet keeps a running count of such boxes (halved every step); the choice is made
    // right after a step's pairing, when no move is left waiting to be paired either way.
    static constexpr unsigned kPairInOnePassFrom = 96;
    void computeOverlappingPairs() override {
        btDiscreteDynamicsWorld::computeOverlappingPairs();
        auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
        bp->m_deferedcollide = bp->m_updates_done >= kPairInOnePassFrom;
    }
};

// A race holds a few dozen touching pairs at most; Bullet's default pools (4,096 of each, about
// 7 MB) are mostly never touched, and a pool that runs out falls back to the heap.
static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct World::Bt {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    Bt() {
        dispatcher.setNearCallback(NearCallback);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Boxes cover where a body is, not where the step may take it: the velocity prediction
        // below keeps pairs found in time, and a fast body is swept by the world itself.
        world.getDispatchInfo().m_useContinuous = false;
        // A moving thing's box reaches half its size ahead in the way it goes, so a car at traffic
        // speed is put back in the broadphase's tree every few steps instead of every step.
        broadphase.setVelocityPrediction(0.5);
    }
};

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
            if (c->object_) {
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

void World::SceneUnloaded() {
    held_ = false;
    if (!leaving_.empty()) {
        standaloneDirty_ = true;
        std::sort(leaving_.begin(), leaving_.end());
        std::erase_if(colliders_,
                      [&](Collider* c) { return std::binary_search(leaving_.begin(), leaving_.end(), c); });
        std::erase_if(unresolved_,
                      [&](Collider* c) { return std::binary_search(leaving_.begin(), leaving_.end(), c); });
        leaving_.clear();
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
    auto& objects = bt_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) objects[i]->setBroadphaseHandle(nullptr);
    objects.clear();
    btOverlappingPairCache* cache = bt_->broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], &bt_->dispatcher);
    // The broadphase frees its trees and pair cache but not the proxies, which its stage lists hold.
    for (auto*& list : bt_->broadphase.m_stageRoots)
        while (list) {
            btDbvtProxy* next = list->links[1];
            list->~btDbvtProxy();
            btAlignedFree(list);
            list = next;
        }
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
        if (c->owner_ == rb) {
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
        if (held_) std::erase(leaving_, c);  // a new collider where one that left used to be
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
    if (held_)
        leaving_.push_back(c);
    else
        engine::EraseFromBack(colliders_, c);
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

namespace {

// Spreads the low ten bits of v over every third bit.
uint32_t SpreadBits(uint32_t v) {
    v &= 0x3FF;
    v = (v | (v << 16)) & 0x030000FF;
    v = (v | (v << 8)) & 0x0300F00F;
    v = (v | (v << 4)) & 0x030C30C3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

uint32_t ReverseBits(uint32_t v, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i, v >>= 1) r = (r << 1) | (v & 1);
    return r;
}

}  // namespace

// Static things rest in the broadphase's tree of things at rest. Put in one at a time, each new box
// walks the tree down to its nearest neighbour and the tree's boxes up again, and a scene's worth of
// scenery costs more a piece the bigger the scene. Instead the batch's boxes, ordered along a
// space-filling curve, are joined pairwise, level by level, into a balanced tree that is hung into
// the resting tree in one go. The objects still enter the world's list and get their broadphase ids
// in the order they always had (coarse to fine along the curve), so the pairs and the solver see
// them as before.
void World::SettleScenery() {
    if (scenery_.empty() || !bt_) return;
    std::vector<Scenery> batch;
    batch.swap(scenery_);
    const size_t n = batch.size();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (auto& s : batch) lo.setMin(s.at), hi.setMax(s.at);
    const btVector3 size = hi - lo;
    std::vector<std::pair<uint32_t, uint32_t>> curve(n);  // (place on the curve, index in batch)
    for (size_t i = 0; i < n; ++i) {
        const btVector3 rel = batch[i].at - lo;
        uint32_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            btScalar f = size[axis] > 0 ? rel[axis] / size[axis] : 0;
            code |= SpreadBits(static_cast<uint32_t>(std::clamp<btScalar>(f * 1023, 0, 1023))) << axis;
        }
        curve[i] = {code, static_cast<uint32_t>(i)};
    }
    std::sort(curve.begin(), curve.end());
    int bits = 0;
    while ((size_t{1} << bits) < n) ++bits;

    btDbvtBroadphase& bp = bt_->broadphase;
    btDbvt& resting = bp.m_sets[btDbvtBroadphase::FIXED_SET];
    btDbvtProxy*& restingList = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    auto newNode = [] { return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode(); };
    // The place each object takes in the world's list (and its id) is its turn coarse to fine along
    // the curve; the objects themselves are visited in the order they were made, as they lie in memory.
    std::vector<uint32_t> turn(n), onCurve(n);
    for (uint32_t k = 0, next = 0; k < (1u << bits); ++k)
        if (const uint32_t at = ReverseBits(k, bits); at < n) turn[at] = next++;
    for (uint32_t at = 0; at < n; ++at) onCurve[curve[at].second] = at;
    btCollisionObjectArray& objects = bt_->world.getCollisionObjectArray();
    const int firstIndex = objects.size();
    const int firstId = bp.m_gid;
    objects.resize(firstIndex + static_cast<int>(n));
    bp.m_gid += static_cast<int>(n);
    std::vector<btDbvtNode*> level(n);  // the leaves, in curve order
    for (size_t i = 0; i < n; ++i) {
        const uint32_t at = onCurve[i];
        const int index = firstIndex + static_cast<int>(turn[at]);
        btCollisionObject* o = batch[i].object;
        o->setWorldArrayIndex(index);
        objects[index] = o;
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(mn, mx, o, -1, -1);
        proxy->m_uniqueId = firstId + static_cast<int>(turn[at]) + 1;
        proxy->stage = btDbvtBroadphase::STAGECOUNT;
        proxy->links[1] = restingList;
        if (restingList) restingList->links[0] = proxy;
        restingList = proxy;
        btDbvtNode* leaf = newNode();
        leaf->volume = btDbvtVolume::FromMM(mn, mx);
        leaf->parent = nullptr;
        leaf->data = proxy;
        leaf->childs[1] = nullptr;
        proxy->leaf = leaf;
        o->setBroadphaseHandle(proxy);
        level[at] = leaf;
    }
    auto join = [&](btDbvtNode* a, btDbvtNode* b) {
        btDbvtNode* node = newNode();
        node->parent = nullptr;
        node->childs[0] = a, node->childs[1] = b;
        Merge(a->volume, b->volume, node->volume);
        a->parent = b->parent = node;
        return node;
    };
    while (level.size() > 1) {
        size_t out = 0;
        for (size_t i = 0; i + 1 < level.size(); i += 2) level[out++] = join(level[i], level[i + 1]);
        if (level.size() % 2) level[out++] = level.back();
        level.resize(out);
    }
    resting.m_root = resting.m_root ? join(resting.m_root, level[0]) : level[0];
    resting.m_leaves += static_cast<int>(n);
    bp.m_needcleanup = true;
    // The new boxes are paired with what they touch by the next step's pass over the two trees.
    bp.m_deferedcollide = true;
    bt_->world.ObjectsAdded();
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
    std::vector<Collider*> resolve;
    resolve.swap(unresolved_);
    for (auto* c : resolve)
        if (c && c->registered_) ResolveCollider(c);
    // Bodies whose colliders changed are rebuilt from them, in the order they were registered.
    bool rebuild = false;
    for (auto* rb : bodies_)
        if (rb->shapeDirty_) rb->colliders_.clear(), rebuild = true;
    if (!rebuild) return;
    for (auto* c : colliders_)
        if (c->owner_ && c->owner_->shapeDirty_ && !c->trigger_) {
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

// ---- Collision and trigger reports ----------------------------------------------------------

namespace {

struct StepPair {
    Collider* c0 = nullptr;  // lower id
    Collider* c1 = nullptr;
    bool trigger = false;
    btVector3 impulseOn0{0, 0, 0};
    btScalar impulseSum = 0;
    std::vector<engine::ContactPoint> contacts;  // normals point toward c0
};

struct Event {
    engine::Ref<Collider> self, other;
    engine::ContactPhase phase = engine::ContactPhase::Enter;
    bool trigger = false;
    engine::Collision col;
};

}  // namespace

struct WorldAccess {
    static Vector3 VelocityOf(const Collider* c) {
        Rigidbody* rb = c->owner_;
        return rb ? rb->preStepVelocity_ : Vector3(0);
    }
};

void World::Report() {
    std::vector<StepPair> cur;
    std::unordered_map<PairKey, size_t, PairKeyHash> index;
    btCollisionDispatcher& d = bt_->dispatcher;
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Owner w0 = Owner::Of(o0), w1 = Owner::Of(o1);
        if (!w0 || !w1 || !PairAllowed(o0, o1)) continue;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* a = w0.ColliderFor(p.m_index0);
            Collider* b = w1.ColliderFor(p.m_index1);
            if (!a || !b) continue;
            bool trig = a->trigger_ || b->trigger_;
            if (p.getDistance() > (trig ? 0 : kTouchDistance)) continue;
            bool flip = b->id_ < a->id_;
            Collider* c0 = flip ? b : a;
            Collider* c1 = flip ? a : b;
            PairKey key{c0->id_, c1->id_};
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, cur.size()).first;
                StepPair sp;
                sp.c0 = c0, sp.c1 = c1, sp.trigger = trig;
                cur.push_back(std::move(sp));
            }
            StepPair& sp = cur[it->second];
            // normalWorldOnB points from body1 toward body0.
            btVector3 nrm = flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            sp.impulseOn0 += nrm * p.m_appliedImpulse;
            sp.impulseSum += p.m_appliedImpulse;
            engine::ContactPoint cp;
            cp.point = FromBt(flip ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
            cp.normal = FromBt(nrm);
            cp.separation = static_cast<float>(p.getDistance());
            cp.impulse = static_cast<float>(p.m_appliedImpulse);
            sp.contacts.push_back(cp);
        }
    }

    // Collisions count only when a dynamic body takes part.
    auto dynamicSide = [](Collider* c) {
        Rigidbody* rb = c->owner_;
        return rb && !rb->kinematic_;
    };

    std::vector<Event> events;
    auto makeCollision = [](Collider* self, Collider* other, const StepPair* sp, bool selfIs0) {
        engine::Collision col;
        col.collider = other;
        col.rigidbody = other->owner_;
        col.gameObject = other->gameObject();
        col.layer = other->gameObject()->layer;
        col.relativeVelocity = WorldAccess::VelocityOf(other) - WorldAccess::VelocityOf(self);
        if (sp) {
            btVector3 imp = selfIs0 ? sp->impulseOn0 : -sp->impulseOn0;
            col.impulse = FromBt(imp);
            col.impulseMagnitude = static_cast<float>(sp->impulseSum);
            col.contactCount = static_cast<int>(sp->contacts.size());
            col.contacts = sp->contacts;
            if (!selfIs0)
                for (auto& c : col.contacts) c.normal = -c.normal;
        }
        return col;
    };
    auto emit = [&](Collider* c0, Collider* c1, engine::ContactPhase phase, bool trigger,
                    const StepPair* sp) {
        Event e0, e1;
        e0.self = c0, e0.other = c1, e0.phase = phase, e0.trigger = trigger;
        e1.self = c1, e1.other = c0, e1.phase = phase, e1.trigger = trigger;
        if (!trigger) {
            e0.col = makeCollision(c0, c1, sp, true);
            e1.col = makeCollision(c1, c0, sp, false);
        }
        events.push_back(std::move(e0));
        events.push_back(std::move(e1));
    };

    std::unordered_map<PairKey, size_t, PairKeyHash> prevIndex;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        pairs_[i].seen = false;
        prevIndex.emplace(PairKey{pairs_[i].ida, pairs_[i].idb}, i);
    }
    std::vector<PairState> next;
    next.reserve(cur.size());
    for (auto& sp : cur) {
        if (!sp.trigger && !dynamicSide(sp.c0) && !dynamicSide(sp.c1)) continue;
        auto it = prevIndex.find(PairKey{sp.c0->id_, sp.c1->id_});
        bool existed = it != prevIndex.end();
        if (existed) pairs_[it->second].seen = true;
        emit(sp.c0, sp.c1, existed ? engine::ContactPhase::Stay : engine::ContactPhase::Enter, sp.trigger,
             &sp);
        PairState ps;
        ps.a = sp.c0, ps.b = sp.c1, ps.ida = sp.c0->id_, ps.idb = sp.c1->id_, ps.trigger = sp.trigger;
        next.push_back(std::move(ps));
    }
    for (auto& ps : pairs_)
        if (!ps.seen && ps.a && ps.b)
            emit(ps.a.Get(), ps.b.Get(), engine::ContactPhase::Exit, ps.trigger, nullptr);
    pairs_ = std::move(next);

    for (auto& e : events) {
        Collider* self = e.self.Get();
        Collider* other = e.other.Get();
        if (!self || !other) continue;
        engine::GameObject* so = self->gameObject();
        Rigidbody* rb = self->owner_;
        engine::GameObject* bo = rb ? rb->gameObject() : nullptr;
        if (e.trigger) {
            engine::Runtime::SendTrigger(so, e.phase, *other);
            if (bo && bo != so && e.self.Get() && e.other.Get())
                engine::Runtime::SendTrigger(bo, e.phase, *other);
        } else {
            engine::Runtime::SendCollision(so, e.phase, e.col);
            if (bo && bo != so && e.self.Get() && e.other.Get())
                engine::Runtime::SendCollision(bo, e.phase, e.col);
        }
    }
}

// ---- Ray casts ------------------------------------------------------------------------------

namespace {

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
        for (const Collider* c : w.body->colliders())
            if (c && Passes(c)) return true;
        return false;
    }
    Collider* Accept(const btCollisionObject* obj, const btCollisionWorld::LocalRayResult& r) const {
        if (obj == exclude) return nullptr;
        Owner w = Owner::Of(obj);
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
        if (!c || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        best = c;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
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
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace physics

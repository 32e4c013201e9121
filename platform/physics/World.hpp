#pragma once
// The Bullet world behind the physics components: one step per engine fixed step, pose sync with
// the scene objects, and the collision and trigger reports. Internal to physics and vehicle.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace physics {

inline btVector3 ToBt(const engine::Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const engine::Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline engine::Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline engine::Quaternion FromBt(const btQuaternion& q) {
    return engine::Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                              static_cast<float>(q.z()));
}

// Who a Bullet object stands for: user index 1 is a body's compound, 2 a collider of its own.
struct Owner {
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    static Owner Of(const btCollisionObject* o);
    explicit operator bool() const { return body || collider; }
    engine::GameObject* object() const;
    Rigidbody* attachedBody() const;
    Collider* ColliderFor(int childIndex) const;
};

// Something that runs inside the step, after the engine's FixedUpdate (the car controllers).
class StepListener {
  public:
    virtual ~StepListener() = default;
    virtual void BeforeStep(float /*dt*/) {}
    virtual void AfterStep(float /*dt*/) {}
};

class World : public engine::System {
  public:
    static World& Get();

    btDiscreteDynamicsWorld* bt();
    bool alive() const { return bt_ != nullptr; }
    void FixedStep(float dt) override;
    int Order() const override { return -100; }
    // While a scene's objects go, bodies are rebuilt once at the end, not after every removal.
    void SceneUnloading() override;
    void SceneUnloaded() override;
    void SceneLoaded() override { SettleScenery(); }

    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(Collider* c);
    void Unregister(Collider* c);
    void MarkDirty() { dirty_ = true; }
    // While a scene unloads, a body or collider that leaves hands its Bullet object here instead of
    // taking it out of the world at once: when the scene is gone and nothing else is left in the
    // world, the world is dropped whole rather than emptied one object at a time.
    bool holding() const { return held_ && bt_ != nullptr; }
    void Park(std::unique_ptr<btCollisionObject> object);
    void Park(std::unique_ptr<btCollisionShape> shape) { parkedShapes_.push_back(std::move(shape)); }

    // Resolves which body each collider belongs to and (re)builds what changed.
    void SyncStructure();
    // Takes over poses that game code gave the objects since the last step.
    void SyncTransforms(bool fromStep, float dt);
    // A body placed by game code: a kinematic one's broadphase box follows at once; a moving
    // one's waits for the next query or step, which sets it anyway (a car steered every step
    // would otherwise have its box worked out twice a step).
    void MovedBody(Rigidbody* rb);
    void ForgetStaleBox(Rigidbody* rb);
    void FreshenBoxes();
    void BoxesSetByStep();

    struct RawHit {
        btScalar fraction = 1;
        btVector3 normal{0, 1, 0};
    };
    bool Raycast(const btVector3& from, const btVector3& to, engine::LayerMask mask, bool ignoreTriggers,
                 const btCollisionObject* exclude, RaycastHit* hit, RawHit* raw = nullptr);
    void RaycastAll(const btVector3& from, const btVector3& to, engine::LayerMask mask, bool ignoreTriggers,
                    std::vector<RaycastHit>& out);

    uint32_t layerMask[32];
    btVector3 gravity{0, -9.81, 0};
    bool LayersCollide(int a, int b) const { return (layerMask[a & 31] >> (b & 31)) & 1u; }
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

    void AddListener(StepListener* l);
    void RemoveListener(StepListener* l);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    uint64_t NextId() { return ++ids_; }

  private:
    World();
    void Create();
    void DestroyWorldIfEmpty();
    // Takes the parked objects out of the world, or the world away when they are all it holds.
    void ReleaseParked();
    void DropWholeWorld();
    void Report();
    void Sweep(Rigidbody* rb, const btTransform& from);
    void ResolveCollider(Collider* c);
    void AttachStandalone(Collider* c);
    void DetachStandalone(Collider* c);
    // Puts the scenery that waits in scenery_ into the world, before anything else enters it or
    // reads it.
    void SettleScenery();
    // The colliders with Bullet objects of their own (scenery and triggers), in registration
    // order, each with its transform at hand: every step looks at all of them.
    struct Watched {
        Collider* c;
        engine::Transform* tr;
    };
    const std::vector<Watched>& Standalone();

    struct Bt;
    std::unique_ptr<Bt> bt_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    // A collider that leaves while held empties its slot in colliders_ (Collider::slot_) and the
    // list is closed up once, when the scene is gone. The slots are numbered afresh when a hold
    // begins if anything left the list otherwise since.
    size_t leaving_ = 0;
    bool slotsStale_ = false;
    std::vector<Collider*> unresolved_;  // waiting to find their body at the next SyncStructure
    std::vector<Collider*> resolving_;   // unresolved_'s other buffer, kept for its storage
    std::vector<StepListener*> listeners_;
    std::vector<Watched> standalone_;
    std::vector<Watched> riding_;  // those of standalone_ that ride on a body (triggers)
    std::vector<Rigidbody*> staleBoxes_;
    // Resting colliders made since the world last changed otherwise or was read: a scene's
    // scenery goes into the broadphase together, in an order that keeps its tree shallow.
    struct Scenery {
        Collider* c;
        btCollisionObject* object;
        btVector3 at;  // where it stands, kept at hand for ordering the batch
    };
    std::vector<Scenery> scenery_;
    std::vector<Scenery> settling_;  // scenery_'s other buffer, kept for its storage
    bool standaloneDirty_ = true;
    bool dirty_ = false;
    bool held_ = false;                                       // a scene is unloading: structure changes wait
    std::vector<std::unique_ptr<btCollisionObject>> parked_;  // still in the world, owned by nobody else
    std::vector<std::unique_ptr<btCollisionShape>> parkedShapes_;
    uint64_t ids_ = 0;

    struct PairState {
        engine::Ref<Collider> a, b;
        uint64_t ida = 0, idb = 0;
        bool trigger = false;
        bool seen = false;
    };
    std::vector<PairState> pairs_;
    std::vector<btTransform> poseBefore_;  // the bodies' poses before the step, kept for its storage
};

}  // namespace physics

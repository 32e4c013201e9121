#pragma once
// A simulated body. Its colliders are the collider components on its object and on descendants
// that have no nearer body of their own; together they form one compound shape.
#include <memory>
#include <vector>

#include "platform/engine/GameObject.hpp"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace physics {

class Collider;
class World;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axis locks in world axes; combine with |.
enum RigidbodyConstraints : unsigned {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

using engine::Quaternion;
using engine::Vector3;

class Rigidbody : public engine::Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    // Linear and angular drag: each step the velocity loses drag × dt of itself.
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool k);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned c);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Centre of mass in the object's local space. By default the colliders' volume centre.
    Vector3 centerOfMass() const { return com_; }
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose as the simulation holds it.
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleport the body and its object at once.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Both in one placement (the same end pose as SetPosition then SetRotation).
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& t, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The Bullet body while it is in the world (null otherwise). For the vehicle package.
    btRigidBody* native() const { return body_.get(); }
    const std::vector<Collider*>& colliders() const { return colliders_; }

  private:
    friend class World;
    friend struct Owner;
    friend struct WorldAccess;
    void Build();
    void Release();
    void ApplyMassProps();
    void PlaceFromObject();  // body pose := object pose
    void WriteBackToObject();
    engine::Vector3 comOffset() const { return com_; }

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool comExplicit_ = false;
    unsigned constraints_ = 0;
    Vector3 com_{0};
    Vector3 inertia_{1};
    Vector3 pendingVelocity_{0}, pendingAngular_{0};
    Vector3 preStepVelocity_{0};  // for the collision reports
    // Swept test against tunnelling: the box around the shapes in the body frame, and the
    // motion per step above which it runs.
    Vector3 sweepCenter_{0}, sweepHalf_{0};
    float sweepThreshold_ = 0;

    bool registered_ = false;
    bool shapeDirty_ = true;
    bool boxStale_ = false;             // moved by game code since its broadphase box was last set
    std::vector<Collider*> colliders_;  // solid colliders in the compound, child index order
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    // The object pose last written or read, to notice teleports by game code.
    Vector3 lastPos_{0};
    Quaternion lastRot_{1, 0, 0, 0};
    uint64_t lastChanges_ = ~0ull;  // the transform's change count when the pose above was read
    uint64_t id_ = 0;
};

}  // namespace physics

#pragma once
// Base of the collider components. A collider on an object (or below it) with a body belongs to
// that body's compound shape; one without a body is static. Triggers never push: they only report
// who is inside them.
#include <memory>

#include "platform/engine/GameObject.hpp"

class btCollisionObject;
class btCollisionShape;

namespace physics {

class Rigidbody;
class World;

struct Bounds {
    engine::Vector3 center{0};
    engine::Vector3 extents{0};
    engine::Vector3 min() const { return center - extents; }
    engine::Vector3 max() const { return center + extents; }
};

class Collider : public engine::Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void SetIsTrigger(bool t);
    // Offset of the shape in the object's local space.
    const engine::Vector3& center() const { return center_; }
    void SetCenter(const engine::Vector3& c);

    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (from the object's current pose).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shape in the object's frame with the given scale, centre excluded.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const engine::Vector3& scale) const = 0;
    virtual float Volume(const engine::Vector3& scale) const = 0;
    // Half size of the local box around the shape, scale included.
    virtual engine::Vector3 LocalExtents(const engine::Vector3& scale) const = 0;

  protected:
    void Changed();  // the shape's size changed: rebuild where it lives

  private:
    friend class World;
    friend struct Owner;
    friend struct WorldAccess;
    friend class Rigidbody;
    bool trigger_ = false;
    engine::Vector3 center_{0};
    bool registered_ = false;
    Rigidbody* owner_ = nullptr;  // resolved body, null when static
    int childIndex_ = -1;         // index in the owner's compound
    // Own Bullet object when static or a trigger.
    std::unique_ptr<btCollisionObject> object_;
    std::unique_ptr<btCollisionShape> shape_;
    engine::Vector3 lastPos_{0};
    engine::Quaternion lastRot_{1, 0, 0, 0};
    uint64_t lastChanges_ = ~0ull;  // the transform's change count when the pose above was read
    uint64_t id_ = 0;
    size_t slot_ = 0;  // its place in the world's list of colliders, while a scene unloads
};

}  // namespace physics

#pragma once
// Position, rotation and scale of a scene object, with its parent and children.
//
// The world values (position, rotation, scale, matrix) are kept once worked out and dropped when
// this transform or one above it changes, so reading them again is free. They are worked out
// exactly as from scratch, so cached and fresh readings never differ.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/BlockPool.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
  public:
    using Children = std::vector<Transform*, PoolAllocator<Transform*>>;

    explicit Transform(GameObject* owner) : owner_(owner), structure_(++structureCounter_) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose by default, like moving an object in the editor's hierarchy.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

    Vector3 position() const { return (valid_ & kPosition) ? worldPosition_ : WorkOutPosition(); }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const { return (valid_ & kRotation) ? worldRotation_ : WorkOutRotation(); }
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
    Vector3 lossyScale() const { return (valid_ & kScale) ? worldScale_ : WorkOutScale(); }

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }

    Matrix4 localToWorldMatrix() const { return (valid_ & kMatrix) ? worldMatrix_ : WorkOutMatrix(); }
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = kUp);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const Children& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Goes up each time this transform's world pose may have changed (its own or a parent's
    // change, once its pose was read): whoever keeps a copy of the pose knows when to look again.
    uint64_t changes() const { return changes_; }
    // Takes a new value whenever this subtree gains, loses or reorders an object, or one of its
    // objects gains or loses a component (activity does not count): whatever was gathered from the
    // subtree still holds while it stays the same. No two transforms ever share a value.
    uint64_t structureVersion() const { return structure_; }

    // Runtime bookkeeping, kept by the runtime alone.
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();
    // This subtree and those above it changed their make-up.
    void StructureChanged();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    Children children_;

  private:
    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8 };
    // The local pose or the parent changed: the world values here and below are stale.
    void Changed();
    // Marks this transform and those above it as having worked-out values somewhere below.
    void Cached(uint8_t bit) const;
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;
    Vector3 WorkOutScale() const;
    Matrix4 WorkOutMatrix() const;

    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};

    // Cached world values; valid_ says which hold. cachedBelow_: some transform in this subtree
    // (this one included) holds cached values, so a change must walk down to it.
    mutable uint8_t valid_ = 0;
    mutable bool cachedBelow_ = false;
    uint64_t changes_ = 0;
    uint64_t structure_;
    static inline uint64_t structureCounter_ = 0;
    mutable Vector3 worldPosition_{0};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1};
    mutable Matrix4 worldMatrix_{1};
};

}  // namespace engine

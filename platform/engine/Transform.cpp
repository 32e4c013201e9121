/*
 * Works out world poses by climbing the parent chain, and turns world-space setters back into the
 * local values that are actually stored. Changing a local value or the parent calls Changed(),
 * which drops cached world values here and below; the next read works them out again. Edits to the
 * hierarchy also stamp a new structure number up the chain of ancestors.
 */
#include "platform/engine/Transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/engine/GameObject.hpp"

namespace engine {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::Changed() {
    ++changes_;
    valid_ = 0;
    if (!cachedBelow_) return;  // nothing below holds a cached value either
    // Once cleared, further changes stop at the test above until something in this subtree is read
    // again.
    cachedBelow_ = false;
    for (auto* c : children_) c->Changed();
}

void Transform::Cached(uint8_t bit) const {
    valid_ |= bit;
    // The climb can stop at the first marked transform because everything above a marked one is
    // marked too.
    for (const Transform* t = this; t && !t->cachedBelow_; t = t->parent_) t->cachedBelow_ = true;
}

void Transform::StructureChanged() {
    const uint64_t v = ++structureCounter_;
    for (Transform* t = this; t; t = t->parent_) t->structure_ = v;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // Must run while the link still stands, or the old ancestors would not learn that they lost
    // this subtree.
    parent_->StructureChanged();
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    Changed();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose is read before detaching, while the old parent still takes part in it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    StructureChanged();
    // Also clears the marks in this subtree, even when there was no old parent, so no marked
    // transform ends up under an unmarked one.
    Changed();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale is a plain product per axis, so it is undone by division: 6 under a parent
        // of 2 gives a local 3. A parent axis of 0 can't be divided out and takes the world value
        // as it is.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
        Changed();
    }
}

Vector3 Transform::WorkOutPosition() const {
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    Cached(kPosition);
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

Quaternion Transform::WorkOutRotation() const {
    // Normalizing keeps rounding errors from building up along a deep chain.
    worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    Cached(kRotation);
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(parent_ ? Inverse(parent_->rotation()) * q : q);
    Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::WorkOutScale() const {
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    Cached(kScale);
    return worldScale_;
}

Matrix4 Transform::WorkOutMatrix() const {
    Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    Cached(kMatrix);
    return worldMatrix_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale first, then rotation, then offset; InverseTransformPoint undoes them in the opposite
    // order.
    Vector3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The recursion reaches the root first, so the outermost transform is undone before this one.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale has flattened this axis, so 0 stands in for a value that can't be recovered.
    return Vector3(localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
                   localScale_.z != 0 ? v.z / localScale_.z : 0);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::Translate(const Vector3& d, Space relativeTo) {
    // Self turns the offset by the rotation alone, so scale does not stretch the distance moved.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& e, Space relativeTo) {
    Quaternion q = Euler(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    // Turns the offset from the pivot: at (1, 0, 0), half a turn about the origin's up axis ends
    // at (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // kept.
    if (SqrMagnitude(d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first match is final: with two children of the same name, a path never goes on into
        // the second.
        for (auto* c : cur->children_)
            if (c->gameObject()->name == part && !c->gameObject()->destroyPending()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path gives null, not this transform.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The size no longer counts this transform: among three siblings, index 5 becomes 2, the last
    // place.
    i = std::clamp(i, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + i, this);
    parent_->StructureChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine

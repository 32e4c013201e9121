/*
 * A box-shaped collider that keeps one unscaled size and works out shape, volume and half extents
 * from it for the scale passed in.
 */
#pragma once
#include "platform/physics/Collider.hpp"

namespace physics {

class BoxCollider : public Collider {
  public:
    const engine::Vector3& size() const { return size_; }
    void SetSize(const engine::Vector3& s);

    std::unique_ptr<btCollisionShape> MakeShape(const engine::Vector3& scale) const override;
    float Volume(const engine::Vector3& scale) const override;
    engine::Vector3 LocalExtents(const engine::Vector3& scale) const override;

  private:
    // Full edge lengths, not halves; SetSize drops any sign.
    engine::Vector3 size_{1};
};

}  // namespace physics

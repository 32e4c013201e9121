/*
 * A collider described by one unscaled radius, from which it answers the shape, volume and extent
 * queries of the physics code.
 */
#pragma once
#include "platform/physics/Collider.hpp"

namespace physics {

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    std::unique_ptr<btCollisionShape> MakeShape(const engine::Vector3& scale) const override;
    float Volume(const engine::Vector3& scale) const override;
    engine::Vector3 LocalExtents(const engine::Vector3& scale) const override;

  private:
    // SetRadius stores the absolute value.
    float radius_ = 0.5f;
};

}  // namespace physics

#pragma once
#include "platform/physics/Collider.hpp"

namespace physics {

// A capsule along one local axis (0 x, 1 y, 2 z); height counts the end caps.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    std::unique_ptr<btCollisionShape> MakeShape(const engine::Vector3& scale) const override;
    float Volume(const engine::Vector3& scale) const override;
    engine::Vector3 LocalExtents(const engine::Vector3& scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace physics

#pragma once
// A side barrier's trigger: pushes the player's car back towards the road and damps it.
#include "platform/engine/Engine.hpp"

class KL_BarrierCollisionProtector : public engine::Component {
  public:
    enum class CollisionSide { Left = 0, Right = 1 };
    CollisionSide collisionSide = CollisionSide::Left;

    void OnTriggerStay(physics::Collider& other) override;
};

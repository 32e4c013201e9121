#pragma once
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

class KL_GetBounds {
  public:
    KL_GetBounds() = delete;
    // Centre of the box around the object's drawn parts (active children only; particles and
    // trails left out); the origin when nothing is drawn.
    static engine::Vector3 GetBoundsCenter(const engine::Transform& obj);
};

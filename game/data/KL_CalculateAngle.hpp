#pragma once
#include "platform/engine/Math.hpp"

class KL_CalculateAngle {
  public:
    KL_CalculateAngle() = delete;
    // Signed heading turn from A to B about the vertical axis, in (-180, 180]; tilt and roll ignored.
    static float CalculateAngle(const engine::Quaternion& transformA, const engine::Quaternion& transformB);
};

#pragma once
// Publishes the scale factor of its canvas for the ad service's banner geometry.
#include "platform/engine/Engine.hpp"

class KL_UICanvasUtils : public engine::Component {
  public:
    // 0 until a canvas publishes its scale.
    static inline float scaleFactor = 0;

    void OnEnable() override;
};

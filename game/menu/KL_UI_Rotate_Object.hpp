#pragma once
// Spins an interface element about the screen's axis on game time (a busy marker, a glow).
#include "platform/engine/Engine.hpp"

class KL_UI_Rotate_Object : public engine::Component {
  public:
    float rotZ = 0;           // degrees
    float RotationSpeed = 0;  // degrees per second
    bool ClockwiseRotation = false;

    void Update() override;
};

#pragma once
// The keyboard's and gamepad's race keys: H sounds the horn (the high beams, as the horn button
// does), C changes the camera view, Esc pauses and resumes.
#include "platform/engine/Engine.hpp"

class RaceKeys : public engine::Component {
  public:
    void Update() override;
};

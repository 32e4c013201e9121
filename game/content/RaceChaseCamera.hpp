#pragma once
// Keeps the race scene's camera behind the player's car until the race camera takes over:
// the road pool and the traffic place themselves ahead of the camera.
#include "platform/engine/Engine.hpp"

namespace content {

class RaceChaseCamera : public engine::Component {
  public:
    engine::Vector3 offset{0, 3.2f, -7.5f};
    void LateUpdate() override;
};

}  // namespace content

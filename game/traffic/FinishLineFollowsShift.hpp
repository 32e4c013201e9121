#pragma once
// Once the race has placed its finish line (the tunnel's or the regular one), the world shift
// carries that one.
#include "platform/engine/Engine.hpp"

class FinishLineFollowsShift : public engine::Component {
  public:
    int ExecutionOrder() const override;
    void Start() override;
};

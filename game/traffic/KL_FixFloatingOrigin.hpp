#pragma once
// The world shift: when the player's car reaches zLimit, the finish line, the traffic, the road,
// the car and the race camera all move back by zLimit together, so positions stay small.
#include <vector>

#include "platform/engine/Engine.hpp"

class KL_FixFloatingOrigin : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> objectsToMove;
    float zLimit = 1000;
    engine::Ref<engine::GameObject> finishLine;

    void ResetBack();

    // Shifts done so far (for the soak).
    int shifts = 0;

    void Update() override;

  private:
    static engine::GameObject* PlayerVehicle();
    static engine::GameObject* RaceCamera();
};

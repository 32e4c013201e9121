#pragma once
// Engine upgrade: extra torque from none at level 0 to the car's cap at level 5.
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}

class KL_VehicleUpgrade_Engine : public engine::Component {
  public:
    engine::Ref<vehicle::CarController> carController;
    float maxEngineAdditional = 200;

    int engineLevel() const { return _engineLevel; }
    // Levels above 5 (and below 0) are ignored.
    void SetEngineLevel(int level);

    void Initialize();
    void UpdateStats();

    // The car controller among the parents, found on first need and kept.
    vehicle::CarController* Controller();

  private:
    void Apply();
    int _engineLevel = 0;
};

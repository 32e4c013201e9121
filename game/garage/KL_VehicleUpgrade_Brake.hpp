#pragma once
// Brake upgrade: brake torque from the car's own at level 0 to its cap at level 5.
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}

class KL_VehicleUpgrade_Brake : public engine::Component {
  public:
    engine::Ref<vehicle::CarController> carController;
    float defBrake = -1;  // the template's brake torque; -1 until taken
    float maxBrake = 4000;

    int brakeLevel() const { return _brakeLevel; }
    void SetBrakeLevel(int level);

    void Initialize();
    void UpdateStats();
    vehicle::CarController* Controller();

    void Update() override;

  private:
    void Apply();
    int _brakeLevel = 0;
};

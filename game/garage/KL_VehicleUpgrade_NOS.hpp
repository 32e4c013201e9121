#pragma once
// Nitro: every player car has it, switched on when its upgrades are initialised.
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}

class KL_VehicleUpgrade_NOS : public engine::Component {
  public:
    engine::Ref<vehicle::CarController> carController;
    bool nosState = false;

    void Initialize();
    void UpdateStats();
    vehicle::CarController* Controller();
};

#pragma once
// Marks one siren object below the siren manager; while one is shown the horn plays the siren.
#include "platform/engine/Engine.hpp"

class KL_VehicleUpgrade_Siren : public engine::Component {
  public:
    // Whether an active, enabled siren is fitted among the car's objects.
    static bool FittedOn(engine::GameObject& car);
};

#pragma once
// The car's wheel set: one of the wheel catalogue's models, fitted one physics step after the car
// is enabled, or the template's own wheels.
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}

class KL_VehicleUpgrade_WheelManager : public engine::Component {
  public:
    engine::Ref<vehicle::CarController> carController;

    void Initialize();
    // Fits and stores wheel set i (with its bought key). An index outside the catalogue, or a
    // record whose model is missing, changes and stores nothing.
    void UpdateWheel(int i);
    engine::Coroutine CheckWheel();

    vehicle::CarController* Controller();
    // Whether catalogue record i exists and its model can be fitted.
    static bool Fittable(int i);

  private:
    void Fit(int i);
};

#pragma once
// Handling upgrade: the centre of mass moves toward the car's best-handling marker and the
// steering helper grows stronger, level by level; the extra steering curve comes in with it.
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}

class KL_VehicleUpgrade_Handling : public engine::Component {
  public:
    engine::Ref<vehicle::CarController> carController;
    engine::Ref<engine::GameObject> bestCOM;
    // Where the centre of mass sat before any upgrade, in its parent's space. Taken once per car
    // object, so showing a car again never moves it further.
    engine::Vector3 defCOM{0};
    bool defCOMTaken = false;
    float defHandlingLinear = -1;
    float defHandlingAngular = -1;

    int handlingLevel() const { return _handlingLevel; }
    void SetHandlingLevel(int level);

    void Initialize();
    void UpdateStats();
    vehicle::CarController* Controller();

  private:
    void Apply();
    int _handlingLevel = 0;
};

#pragma once
// Handling upgrade: the centre of mass moves toward the car's best-handling marker and the
// steering helper grows stronger, level by level; the extra steering curve comes in with it.
#include "game/garage/LevelUpgrade.hpp"

class KL_VehicleUpgrade_Handling : public LevelUpgrade {
  public:
    engine::Ref<engine::GameObject> bestCOM;
    // Where the centre of mass sat before any upgrade, in its parent's space. Taken once per car
    // object, so showing a car again never moves it further.
    engine::Vector3 defCOM{0};
    bool defCOMTaken = false;
    float defHandlingLinear = -1;
    float defHandlingAngular = -1;

    int handlingLevel() const { return Level(); }
    void SetHandlingLevel(int level) { SetLevel(level); }

  protected:
    const char* LevelKey() const override { return "HandlingLevel"; }
    void TakeDefaults(vehicle::CarController& car) override;
    bool HasDefaults() const override { return defHandlingLinear != -1; }
    void Apply(vehicle::CarController& car) override;
};

#pragma once
// Brake upgrade: brake torque from the car's own at level 0 to its cap at level 5.
#include "game/garage/LevelUpgrade.hpp"

class KL_VehicleUpgrade_Brake : public LevelUpgrade {
  public:
    float defBrake = -1;  // the template's brake torque; -1 until taken
    float maxBrake = 4000;

    int brakeLevel() const { return Level(); }
    void SetBrakeLevel(int level) { SetLevel(level); }

    void Update() override;

  protected:
    const char* LevelKey() const override { return "BrakeLevel"; }
    void TakeDefaults(vehicle::CarController& car) override;
    bool HasDefaults() const override { return defBrake != -1; }
    void Apply(vehicle::CarController& car) override;
};

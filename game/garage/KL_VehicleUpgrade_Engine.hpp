#pragma once
// Engine upgrade: extra torque from none at level 0 to the car's cap at level 5.
#include "game/garage/LevelUpgrade.hpp"

class KL_VehicleUpgrade_Engine : public LevelUpgrade {
  public:
    float maxEngineAdditional = 200;

    int engineLevel() const { return Level(); }
    void SetEngineLevel(int level) { SetLevel(level); }

  protected:
    const char* LevelKey() const override { return "EngineLevel"; }
    void TakeDefaults(vehicle::CarController& car) override;
    void Apply(vehicle::CarController& car) override;
};

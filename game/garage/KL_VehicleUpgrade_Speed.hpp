#pragma once
// Top-speed upgrade: top speed and engine RPM from the car's own to its caps, the shift-up RPM
// and every gear's speeds raised with them (the top gear most, the first not at all).
#include <optional>
#include <vector>

#include "game/garage/LevelUpgrade.hpp"
#include "platform/vehicle/CarController.hpp"

class KL_VehicleUpgrade_Speed : public LevelUpgrade {
  public:
    float defSpeed = -1;
    float maxSpeed = 280;
    float defRPM = -1;
    float defShiftRPM = -1;
    float maxRPM = -1;
    std::optional<std::vector<vehicle::Gear>> defGears;

    int speedLevel() const { return Level(); }
    void SetSpeedLevel(int level) { SetLevel(level); }

    void Update() override;

  protected:
    const char* LevelKey() const override { return "SpeedLevel"; }
    void TakeDefaults(vehicle::CarController& car) override;
    bool HasDefaults() const override { return defGears.has_value(); }
    void Apply(vehicle::CarController& car) override;
};

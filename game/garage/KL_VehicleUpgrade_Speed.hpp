#pragma once
// Top-speed upgrade: top speed and engine RPM from the car's own to its caps, the shift-up RPM
// and every gear's speeds raised with them (the top gear most, the first not at all).
#include <optional>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/vehicle/CarController.hpp"

class KL_VehicleUpgrade_Speed : public engine::Component {
  public:
    engine::Ref<vehicle::CarController> carController;
    float defSpeed = -1;
    float maxSpeed = 280;
    float defRPM = -1;
    float defShiftRPM = -1;
    float maxRPM = -1;
    std::optional<std::vector<vehicle::Gear>> defGears;

    int speedLevel() const { return _speedLevel; }
    void SetSpeedLevel(int level);

    void Initialize();
    void UpdateStats();
    vehicle::CarController* Controller();

    void Update() override;

  private:
    void Apply();
    int _speedLevel = 0;
};

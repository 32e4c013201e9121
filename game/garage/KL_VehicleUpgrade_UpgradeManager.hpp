#pragma once
// The car's performance upgrades: engine, brake, handling, nitro and top speed, each a component
// on its own child. The garage reads the levels through the per-frame copies below.
#include "platform/engine/Engine.hpp"

class KL_VehicleUpgrade_Engine;
class KL_VehicleUpgrade_Brake;
class KL_VehicleUpgrade_Handling;
class KL_VehicleUpgrade_NOS;
class KL_VehicleUpgrade_Speed;

class KL_VehicleUpgrade_UpgradeManager : public engine::Component {
  public:
    engine::Ref<KL_VehicleUpgrade_Engine> engine;
    engine::Ref<KL_VehicleUpgrade_Brake> brake;
    engine::Ref<KL_VehicleUpgrade_Handling> handling;
    engine::Ref<KL_VehicleUpgrade_NOS> nos;
    engine::Ref<KL_VehicleUpgrade_Speed> speed;

    int engineLevel = 0;
    int brakeLevel = 0;
    int handlingLevel = 0;
    bool nosState = false;
    int speedLevel = 0;

    // Makes sure of the five children ("Engine", "Brake", "Handling", "NOS", "Speed") and their
    // components; used when a car template is built.
    void SetUp();

    // Finds the components and initialises each with the stored levels.
    void Initialize();
    // Each raises its level by one (5 stays 5), applies and stores it. They do nothing when
    // the component is missing or has no car to act on.
    void UpgradeEngine();
    void UpgradeBrake();
    void UpgradeHandling();
    void UpgradeSpeed();
    void UpgradeNOS();

    void Update() override;

  private:
    void Mirror();
};

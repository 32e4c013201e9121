#pragma once
// The garage's applier on every player car: on creation it hides the selectable parts, and every
// time the car's object is enabled it applies all stored garage choices (parts, wheels, paint,
// upgrades, decals), so a car looks and drives the same in the showroom and in the race.
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}
class KL_VehicleUpgrade_UpgradeManager;
class KL_VehicleUpgrade_PaintManager;
class KL_VehicleUpgrade_WheelManager;
class KL_VehicleUpgrade_DecalManager;
class KL_VehicleUpgrade_SpoilerManager;
class KL_VehicleUpgrade_NeonManager;
class KL_VehicleUpgrade_SirenManager;

class KL_ModApplier : public engine::Component {
  public:
    // Each looked up among the car's active objects on first use and kept.
    engine::Ref<KL_VehicleUpgrade_UpgradeManager> upgradeManager;
    engine::Ref<KL_VehicleUpgrade_PaintManager> paintManager;
    engine::Ref<KL_VehicleUpgrade_WheelManager> wheelManager;
    engine::Ref<KL_VehicleUpgrade_DecalManager> decalManager;
    engine::Ref<KL_VehicleUpgrade_SpoilerManager> spoilerManager;
    engine::Ref<KL_VehicleUpgrade_NeonManager> neonManager;
    engine::Ref<KL_VehicleUpgrade_SirenManager> sirenManager;
    engine::Ref<vehicle::CarController> carController;

    KL_VehicleUpgrade_UpgradeManager* UpgradeManager();
    KL_VehicleUpgrade_PaintManager* PaintManager();
    KL_VehicleUpgrade_WheelManager* WheelManager();
    KL_VehicleUpgrade_DecalManager* DecalManager();
    KL_VehicleUpgrade_SpoilerManager* SpoilerManager();
    KL_VehicleUpgrade_NeonManager* NeonManager();
    KL_VehicleUpgrade_SirenManager* SirenManager();
    vehicle::CarController* CarController();

    void Awake() override;
    void OnEnable() override;
};

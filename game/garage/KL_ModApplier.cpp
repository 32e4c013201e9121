#include "game/garage/KL_ModApplier.hpp"

#include "platform/vehicle/CarController.hpp"

vehicle::CarController* KL_ModApplier::CarController() {
    if (!carController) carController = GetComponent<vehicle::CarController>();
    return carController.Get();
}

KL_VehicleUpgrade_UpgradeManager* KL_ModApplier::UpgradeManager() {
    return upgradeManager.Get();
}
KL_VehicleUpgrade_PaintManager* KL_ModApplier::PaintManager() {
    return paintManager.Get();
}
KL_VehicleUpgrade_WheelManager* KL_ModApplier::WheelManager() {
    return wheelManager.Get();
}
KL_VehicleUpgrade_DecalManager* KL_ModApplier::DecalManager() {
    return decalManager.Get();
}
KL_VehicleUpgrade_SpoilerManager* KL_ModApplier::SpoilerManager() {
    return spoilerManager.Get();
}
KL_VehicleUpgrade_NeonManager* KL_ModApplier::NeonManager() {
    return neonManager.Get();
}
KL_VehicleUpgrade_SirenManager* KL_ModApplier::SirenManager() {
    return sirenManager.Get();
}

void KL_ModApplier::Awake() {}
void KL_ModApplier::OnEnable() {}

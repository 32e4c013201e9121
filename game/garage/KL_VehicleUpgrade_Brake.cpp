#include "game/garage/KL_VehicleUpgrade_Brake.hpp"

#include <algorithm>

#include "game/garage/GarageKeys.hpp"
#include "game/garage/UpgradeLevels.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/vehicle/CarController.hpp"

void KL_VehicleUpgrade_Brake::SetBrakeLevel(int level) {
    if (level >= 0 && level <= garage::kMaxLevel) _brakeLevel = level;
}

vehicle::CarController* KL_VehicleUpgrade_Brake::Controller() {
    if (!carController) carController = GetComponentInParent<vehicle::CarController>();
    return carController.Get();
}

void KL_VehicleUpgrade_Brake::Initialize() {
    auto* car = Controller();
    if (!car) return;
    if (defBrake == -1) defBrake = car->brakeTorque;
    if (auto* p = car->GetComponent<KL_PlayerHandler>()) maxBrake = p->maxBrakeTorque;
    // A cap below the car's own brakes would make an upgrade weaken them.
    maxBrake = std::max(maxBrake, defBrake);
    _brakeLevel = garage::ReadLevel(garage::RootName(*this) + "BrakeLevel", _brakeLevel);
    Apply();
}

void KL_VehicleUpgrade_Brake::Apply() {
    if (auto* car = Controller())
        car->brakeTorque = engine::mathf::Lerp(defBrake, maxBrake, garage::Fraction(_brakeLevel));
}

void KL_VehicleUpgrade_Brake::UpdateStats() {
    if (!Controller() || defBrake == -1) return;
    Apply();
    prefs::PlayerPrefs::SetInt(garage::RootName(*this) + "BrakeLevel", _brakeLevel);
}

void KL_VehicleUpgrade_Brake::Update() {
    if (auto* car = carController.Get())
        if (maxBrake < car->brakeTorque) maxBrake = car->brakeTorque;
}

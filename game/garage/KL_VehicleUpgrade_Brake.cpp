/*
 * Blends the car's brake torque between its own value and a cap according to the level.
 */
#include "game/garage/KL_VehicleUpgrade_Brake.hpp"

#include <algorithm>

#include "game/garage/UpgradeLevels.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/vehicle/CarController.hpp"

void KL_VehicleUpgrade_Brake::TakeDefaults(vehicle::CarController& car) {
    // Taken once only, because after Apply the car's torque already contains the upgrade.
    if (defBrake == -1) defBrake = car.brakeTorque;
    if (auto* p = car.GetComponent<KL_PlayerHandler>()) maxBrake = p->maxBrakeTorque;
    // A cap below the car's own brakes would make an upgrade weaken them.
    maxBrake = std::max(maxBrake, defBrake);
}

void KL_VehicleUpgrade_Brake::Apply(vehicle::CarController& car) {
    car.brakeTorque = engine::mathf::Lerp(defBrake, maxBrake, garage::Fraction(Level()));
}

// Raises the cap whenever the car brakes harder than it, so a later Apply blends toward the higher
// value.
void KL_VehicleUpgrade_Brake::Update() {
    if (auto* car = carController.Get())
        if (maxBrake < car->brakeTorque) maxBrake = car->brakeTorque;
}

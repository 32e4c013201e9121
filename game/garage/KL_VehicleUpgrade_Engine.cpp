/*
 * Sets the car's additional torque from the upgrade level.
 */
#include "game/garage/KL_VehicleUpgrade_Engine.hpp"

#include <algorithm>

#include "game/garage/UpgradeLevels.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/vehicle/CarController.hpp"

// The player handler's cap replaces the default 200, and a negative one becomes 0.
void KL_VehicleUpgrade_Engine::TakeDefaults(vehicle::CarController& car) {
    if (auto* p = car.GetComponent<KL_PlayerHandler>())
        maxEngineAdditional = std::max(p->maxAdditionalTorque, 0.0f);
}

// Computed from zero, so repeated calls do not add up.
void KL_VehicleUpgrade_Engine::Apply(vehicle::CarController& car) {
    car.additionalTorque = engine::mathf::Lerp(0, maxEngineAdditional, garage::Fraction(Level()));
}

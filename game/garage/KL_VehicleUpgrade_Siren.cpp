/*
 * Finds a siren among the car's objects and asks whether it is active and enabled.
 */
#include "game/garage/KL_VehicleUpgrade_Siren.hpp"

bool KL_VehicleUpgrade_Siren::FittedOn(engine::GameObject& car) {
    auto* s = car.GetComponentInChildren<KL_VehicleUpgrade_Siren>();
    return s && s->isActiveAndEnabled();
}

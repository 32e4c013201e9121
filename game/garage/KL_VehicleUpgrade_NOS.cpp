/*
 * Sets the nitro flag on the car controller found among the parents; UpdateStats works only once
 * that controller has been cached by Controller().
 */
#include "game/garage/KL_VehicleUpgrade_NOS.hpp"

#include "platform/vehicle/CarController.hpp"

vehicle::CarController* KL_VehicleUpgrade_NOS::Controller() {
    if (!carController) carController = GetComponentInParent<vehicle::CarController>();
    return carController.Get();
}

void KL_VehicleUpgrade_NOS::Initialize() {
    nosState = true;
    if (auto* car = Controller()) car->useNOS = nosState;
}

void KL_VehicleUpgrade_NOS::UpdateStats() {
    if (auto* car = carController.Get()) car->useNOS = nosState;
}

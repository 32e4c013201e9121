/*
 * Copies the pressed flag to the player's car every frame, so a release switches the beams off
 * too.
 */
#include "game/race_ui/KL_UIHorn.hpp"

#include "platform/vehicle/Vehicles.hpp"

void KL_UIHorn::OnEnable() {
    if (!vehicle::Vehicles::mobileControllerEnabled) gameObject()->SetActive(false);
}

void KL_UIHorn::Update() {
    if (auto* car = vehicle::Vehicles::activePlayerVehicle()) car->highBeamHeadLightsOn = isPressing;
}

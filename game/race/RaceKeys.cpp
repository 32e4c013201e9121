/*
 * Polls the named input buttons each frame and hands them to the active player vehicle, the
 * vehicle camera or the race controller; a missing vehicle or controller is skipped.
 */
#include "game/race/RaceKeys.hpp"

#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/input/Input.hpp"
#include "platform/vehicle/Vehicles.hpp"

void RaceKeys::Update() {
    using input::Input;
    if (auto* car = vehicle::Vehicles::activePlayerVehicle()) {
        // Press and release are handled separately, so the beams stay on while the button is held.
        if (Input::GetButtonDown("Horn")) car->highBeamHeadLightsOn = true;
        if (Input::GetButtonUp("Horn")) car->highBeamHeadLightsOn = false;
    }
    if (Input::GetButtonDown("Camera")) vehicle::Vehicles::ChangeCamera();
    // The pause panel stops time and sound when the race pauses.
    if (Input::GetButtonDown("Cancel"))
        if (auto* gph = KL_GamePlayHandler::Instance()) gph->Paused();
}

#include "game/race_ui/RaceControlKeys.hpp"

#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race_ui/KL_UIHorn.hpp"
#include "game/race_ui/VehicleTouchControls.hpp"
#include "platform/input/Input.hpp"

void RaceControlKeys::Update() {
    using input::Input;
    if (auto* h = horn.Get()) {
        if (Input::GetButtonDown("Horn")) h->isPressing = true;
        if (Input::GetButtonUp("Horn")) h->isPressing = false;
    }
    // The key spends charges only while the race runs; the button is covered by the panels after it.
    auto* gph = KL_GamePlayHandler::Instance();
    if (auto* c = controls.Get(); c && gph && gph->gameStarted && Input::GetButtonDown("Nitro"))
        c->SpendCharge();
}

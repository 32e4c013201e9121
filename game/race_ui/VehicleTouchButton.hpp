#pragma once
// One of the car's on-screen pedals or buttons: how far it is pressed, 0..1, while a finger (the
// mouse on the desktop) holds it.
#include "platform/engine/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"

class VehicleTouchButton : public engine::Component,
                           public ui::IPointerDownHandler,
                           public ui::IPointerUpHandler {
  public:
    float input = 0;
    bool pressing = false;

    // A finger down or up on the button (the UI's pointer events, or the game's own keys).
    void Press(bool down) {
        pressing = down;
        input = down ? 1.0f : 0.0f;
    }
    void OnPointerDown(ui::PointerEventData&) override { Press(true); }
    void OnPointerUp(ui::PointerEventData&) override { Press(false); }
    void OnDisable() override { Press(false); }
};

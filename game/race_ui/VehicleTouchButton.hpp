#pragma once
// One of the car's on-screen pedals or buttons: how far it is pressed, 0..1, while a finger (the
// mouse on the desktop) holds it.
#include "platform/engine/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"

class VehicleTouchButton : public engine::Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
  public:
    float input = 0;
    bool pressing = false;

    void OnPointerDown(ui::PointerEventData&) override { pressing = true; }
    void OnPointerUp(ui::PointerEventData&) override { pressing = false; }
    void OnDisable() override { pressing = false; }
    void Update() override { input = pressing ? 1.0f : 0.0f; }
};

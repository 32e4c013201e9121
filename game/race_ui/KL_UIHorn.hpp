#pragma once
// The horn button: holds the car's high beams on while pressed (the horn sound and the flash at
// the car ahead follow the high beams).
#include "platform/engine/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"

class KL_UIHorn : public engine::Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
  public:
    bool isPressing = false;

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(ui::PointerEventData&) override { isPressing = true; }
    void OnPointerUp(ui::PointerEventData&) override { isPressing = false; }
};

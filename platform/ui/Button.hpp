#pragma once
// A push button: onClick fires when the pointer goes down and comes back up on it while it is
// interactable.
#include "platform/ui/Selectable.hpp"

namespace ui {

class Button : public Selectable, public IPointerClickHandler {
  public:
    engine::Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // What a click does: fires onClick when interactable.
    void Press();
};

}  // namespace ui

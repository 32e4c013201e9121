/*
 * Sends pointer clicks through Press, which raises onClick under the runtime's guard.
 */
#include "platform/ui/Button.hpp"

namespace ui {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    engine::Runtime::Guard(this, "Button.onClick", [&] { onClick.Raise(); });
}

}  // namespace ui

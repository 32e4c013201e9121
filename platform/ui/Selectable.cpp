/*
 * Pointer events only record pressed_ and hovered_; LateUpdate turns them into a tint every frame,
 * so a change of the interactable flag or of a canvas group shows without any event.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/UI.hpp"

namespace ui {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Selectable::Select() {
    UI::SetSelectedObject(gameObject());
}

engine::Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabled;
    // A held press shows only while the pointer is over the control; dragged off it looks normal,
    // and dragged back pressed again.
    if (pressed_ && hovered_) return colors.pressed;
    if (hovered_) return colors.highlighted;
    return colors.normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    if (auto* g = targetGraphic.Get()) g->tint = CurrentTint();
}

void Selectable::OnDisable() {
    // Forget the pointer, so a press from before doesn't show after re-enabling.
    pressed_ = hovered_ = false;
    if (auto* g = targetGraphic.Get()) g->tint = colors.disabled;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    Select();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

}  // namespace ui

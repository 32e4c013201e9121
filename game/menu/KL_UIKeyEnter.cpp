#include "game/menu/KL_UIKeyEnter.hpp"

#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"

void KL_UIKeyEnter::Start() {
    button = GetComponent<ui::Button>();
}

void KL_UIKeyEnter::Update() {
    if (!input::Input::GetButtonDown(inputName)) return;
    // Every listener runs, as for a click.
    if (auto* b = button.Get()) b->onClick.Raise();
}

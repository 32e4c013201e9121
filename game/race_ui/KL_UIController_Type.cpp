/*
 * A click stores the button's steering type under a shared key, applies it to the vehicles, then
 * has the buttons found in the scene recolour themselves from the stored value: 0 is keypad, 1 is
 * tilt.
 */
#include "game/race_ui/KL_UIController_Type.hpp"

#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/vehicle/Vehicles.hpp"

using prefs::PlayerPrefs;

ui::Graphic* KL_UIController_Type::Face() const {
    auto* b = sprite.Get();
    if (!b) return nullptr;
    if (auto* g = b->targetGraphic.Get()) return g;
    return b->GetComponent<ui::Graphic>();
}

void KL_UIController_Type::Start() {
    sprite = GetComponent<ui::Button>();
    // The normal colour must be read before Check can paint the highlight over it.
    if (auto* face = Face()) defCol = face->color;
    if (!PlayerPrefs::HasKey(kKey)) PlayerPrefs::SetInt(kKey, 0);
    Check();
}

void KL_UIController_Type::Check() {
    auto* face = Face();
    if (!face) return;
    const int stored = PlayerPrefs::GetInt(kKey, 0);
    const bool keypad = _controllerType == ControllerType::keypad;
    // A stored number other than 0 or 1 leaves the colour unchanged.
    if (stored == 0)
        face->color = keypad ? kHighlight : defCol;
    else if (stored == 1)
        face->color = keypad ? defCol : kHighlight;
}

void KL_UIController_Type::OnClick() {
    const int type = _controllerType == ControllerType::keypad ? 0 : 1;
    PlayerPrefs::SetInt(kKey, type);
    vehicle::Vehicles::SetMobileController(type);
    // Check reads the type back from the preferences, so it has to be stored before this loop.
    for (auto* other : engine::Runtime::FindObjectsOfType<KL_UIController_Type>()) other->Check();
}

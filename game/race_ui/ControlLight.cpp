/*
 * Recolours the face each frame; an unset held callback counts as not held.
 */
#include "game/race_ui/ControlLight.hpp"

#include "platform/ui/Image.hpp"

void ControlLight::Update() {
    if (auto* f = face.Get()) f->color = held && held() ? lit : idle;
}

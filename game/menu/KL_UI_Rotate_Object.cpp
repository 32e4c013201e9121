/*
 * Builds up an angle frame by frame and writes it as the whole rotation, zeroing x and y.
 */
#include "game/menu/KL_UI_Rotate_Object.hpp"

void KL_UI_Rotate_Object::Update() {
    const float step = engine::Time::deltaTime() * RotationSpeed;
    rotZ = ClockwiseRotation ? rotZ - step : rotZ + step;
    transform().SetRotation(engine::Euler(engine::Vector3(0, 0, rotZ)));
}

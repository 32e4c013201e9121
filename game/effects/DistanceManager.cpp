/*
 * Looks the main camera up once, so a later change of main camera is not followed.
 */
#include "game/effects/DistanceManager.hpp"

void DistanceManager::Start() {
    _camera = render::Camera::main();
}

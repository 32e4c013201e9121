/*
 * Aims again each frame; without a target the last rotation stays.
 */
#include "game/effects/LookAtPlayer.hpp"

void LookAtPlayer::Update() {
    if (auto* target = player.Get()) transform().LookAt(target->transform().position(), engine::kUp);
}

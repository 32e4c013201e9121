/*
 * Start finds the car among the parents and the particles on this object; Update then compares
 * damage with the threshold each frame, so smoke stops again once damage drops below it.
 */
#include "game/effects/KL_EngineSmoke.hpp"

#include "game/player/KL_PlayerHandler.hpp"

void KL_EngineSmoke::Start() {
    playerHandler = GetComponentInParent<KL_PlayerHandler>();
    particles = GetComponent<render::ParticleSystem>();
}

void KL_EngineSmoke::Update() {
    auto* p = playerHandler.Get();
    auto* ps = particles.Get();
    if (!p || !ps) return;
    const bool smoking = p->damage >= kSmokeDamage;
    if (ps->emissionEnabled != smoking) ps->emissionEnabled = smoking;
}

/*
 * Sounds and flashes the bomb's countdown. Awake switches the object off unless the race mode is
 * Bomb, and otherwise sets up the beep source and the light. FixedUpdate then turns the
 * bombTriggered and bombHealth that KL_PlayerHandler keeps into one phase, which drives both the
 * light and the beep.
 */
#include "game/player/KL_Bomb.hpp"

#include <cmath>

#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/render/Light.hpp"

using engine::mathf::Clamp01;

KL_PlayerHandler* KL_Bomb::Player() {
    if (!player) player = GetComponentInParent<KL_PlayerHandler>();
    return player.Get();
}

void KL_Bomb::Awake() {
    auto* gph = KL_GamePlayHandler::Instance();
    if (!gph || gph->mode != KL_GamePlayHandler::Mode::Bomb) {
        // The showroom, or a race without a bomb.
        gameObject()->SetActive(false);
        return;
    }
    const KL_KorvelProperties* props = KL_KorvelProperties::Instance();
    audio::AudioClipPtr clip;
    if (props && !props->bombTimerAudioClip.empty()) clip = audio::Clips::Get(props->bombTimerAudioClip);
    bombTimerAudioSource = KL_CreateAudioSource::NewAudioSource(gameObject(), "Bomb Timer AudioSource", 0, 0,
                                                                0.25f, clip, false, false, false);
    bombLight = GetComponentInChildren<render::Light>();
    if (auto* l = bombLight.Get()) {
        l->SetEnabled(true);
        l->intensity = 0;
    }
}

void KL_Bomb::FixedUpdate() {
    KL_PlayerHandler* p = Player();
    if (!p || !p->bombTriggered) return;
    const float dt = engine::Time::deltaTime();
    // A health that is not a number beeps as fast as an empty bomb.
    const float c = std::isfinite(p->bombHealth) ? Clamp01(p->bombHealth / 100) : 0.0f;
    // The phase runs at 5 - 4c per second, so half health (c = 0.5) gives three beeps a second.
    bombTimer += dt * (5 - 4 * c);

    if (auto* l = bombLight.Get()) {
        // The light glows for the first half of each phase and fades in the second. At a 0.02 s
        // step the blend factor reaches 1, so it switches at once.
        const float goal = bombTimer < 0.5f ? 0.1f : 0.0f;
        l->intensity += (goal - l->intensity) * Clamp01(dt * 50);
    }
    if (bombTimer >= 1) {
        bombTimer = 0;
        if (auto* s = bombTimerAudioSource.Get()) s->Play();
    }
}

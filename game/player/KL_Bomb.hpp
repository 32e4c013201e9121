#pragma once
// The bomb of bomb races, on a child of every player car: once armed it blinks its light and
// beeps, once a second at full health and five times a second at none. Off in other races.
#include "platform/engine/Engine.hpp"

namespace render {
class Light;
}
namespace audio {
class AudioSource;
}
class KL_PlayerHandler;

class KL_Bomb : public engine::Component {
  public:
    engine::Ref<KL_PlayerHandler> player;
    engine::Ref<render::Light> bombLight;
    float bombTimer = 0;  // beep phase, 0..1
    engine::Ref<audio::AudioSource> bombTimerAudioSource;

    // The car's race record above the bomb, cached.
    KL_PlayerHandler* Player();

    void Awake() override;
    void FixedUpdate() override;
};

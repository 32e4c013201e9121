#pragma once
// Smoke from a worn engine: the particle system on this object emits while the car's damage is
// 60 or more.
#include "platform/engine/Engine.hpp"
#include "platform/render/ParticleSystem.hpp"

class KL_PlayerHandler;

class KL_EngineSmoke : public engine::Component {
  public:
    static constexpr float kSmokeDamage = 60;

    engine::Ref<KL_PlayerHandler> playerHandler;
    engine::Ref<render::ParticleSystem> particles;

    void Start() override;
    void Update() override;
};

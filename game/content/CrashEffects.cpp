// Bangs: the bomb's explosion ("Effects/Explosion", named by the settings asset) and the burst a
// hard crash into traffic throws ("Effects/Crash"), each a short-lived object with its particles,
// a flash and its sound, gone a few seconds later.
#include "game/content/CrashEffects.hpp"

#include <algorithm>

#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace content {
namespace {

// Plays once: the sound at once, the flash fading, the object gone after `lifetime`.
class ShortLivedEffect : public engine::Component {
  public:
    // Key looked up in audio::Clips; left empty, the effect makes no sound.
    std::string clip;
    float lifetime = 4;
    float flashSeconds = 0.6f;
    // Peak of the fade. Update writes it over the light's own intensity, so a builder sets both
    // alike to avoid a jump on the first frame.
    float flashIntensity = 3;
    engine::Ref<render::Light> flash;

    void Start() override {
        // The builders fill in clip and lifetime after AddComponent, so this relies on Start
        // running later than that.
        if (!clip.empty())
            KL_CreateAudioSource::NewAudioSource(gameObject(), clip, 5, 150, KL_API::GetSoundVolume(),
                                                 audio::Clips::Get(clip), false, true, true);
        // lifetime has to outlast the longest particle: smoke lives up to 2.8 of the explosion's 4
        // seconds, dust up to 1.5 of the crash burst's 2.5.
        engine::Destroy(gameObject(), lifetime);
    }
    void Update() override {
        age_ += engine::Time::deltaTime();
        // Linear fade held at zero: with a peak of 4 over 0.8 seconds the light is at 2 after 0.4
        // and stays at 0 from 0.8 on. An effect without a light skips this.
        if (auto* l = flash.Get()) l->intensity = flashIntensity * std::max(0.0f, 1 - age_ / flashSeconds);
    }

  private:
    float age_ = 0;
};

// Adds a child that throws `count` particles at one moment, and returns its system so that the
// caller can set extras such as endSizeScale.
render::ParticleSystem* Burst(GameObject& root, const char* name, int count, render::MinMax speed,
                              render::MinMax life, render::MinMax size, Color from, Color to, float gravity,
                              render::BlendMode blend) {
    GameObject* go = engine::CreateGameObject(name, &root.transform());
    auto* ps = go->AddComponent<render::ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    // Nothing trickles out over time; the one burst entry below supplies all the particles.
    ps->rateOverTime = 0;
    ps->bursts = {render::Burst{0, count, 1, 0.01f}};
    ps->shape = render::EmitShape::Sphere;
    ps->shapeRadius = 0.4f;
    ps->startSpeed = speed;
    ps->startLifetime = life;
    ps->startSize = size;
    ps->startColor = from;
    ps->endColor = to;
    ps->gravityModifier = gravity;
    ps->drag = 0.8f;
    // The cap equals the burst, so raising one without the other would cut particles off.
    ps->maxParticles = count;
    ps->blend = blend;
    ps->castShadows = false;
    return ps;
}

// Fire is additive and so brightens what lies behind it; smoke and debris blend by alpha, which
// lets them darken it.
void BuildExplosion(GameObject& root) {
    Burst(root, "Fire", 90, {6, 14}, {0.5f, 1.1f}, {0.8f, 1.6f}, Color(1, 0.6f, 0.15f, 1),
          Color(0.6f, 0.1f, 0, 0), -0.1f, render::BlendMode::Additive);
    auto* smoke =
        Burst(root, "Smoke", 50, {2, 6}, {1.5f, 2.8f}, {1.2f, 2.2f}, Color(0.25f, 0.23f, 0.22f, 0.8f),
              Color(0.4f, 0.4f, 0.4f, 0), -0.15f, render::BlendMode::Alpha);
    smoke->endSizeScale = 3;
    Burst(root, "Debris", 30, {8, 18}, {0.8f, 1.6f}, {0.12f, 0.25f}, Color(0.15f, 0.15f, 0.15f, 1),
          Color(0.1f, 0.1f, 0.1f, 0.6f), 1.5f, render::BlendMode::Alpha);
    GameObject* flashGo = engine::CreateGameObject("Flash", &root.transform());
    flashGo->transform().SetLocalPosition(Vector3(0, 1.5f, 0));
    auto* light = flashGo->AddComponent<render::Light>(render::LightType::Point);
    light->color = Color(1, 0.65f, 0.3f, 1);
    light->range = 30;
    light->intensity = 4;
    auto* fx = root.AddComponent<ShortLivedEffect>();
    fx->clip = "explosion";
    fx->flash = light;
    fx->flashIntensity = 4;
    fx->flashSeconds = 0.8f;
    fx->lifetime = 4;
}

// Has no light, so flash stays unset and the fade in ShortLivedEffect does nothing here.
void BuildCrashBurst(GameObject& root) {
    Burst(root, "Sparks", 60, {5, 12}, {0.25f, 0.6f}, {0.08f, 0.18f}, Color(1, 0.85f, 0.4f, 1),
          Color(1, 0.4f, 0.1f, 0), 1.2f, render::BlendMode::Additive);
    Burst(root, "Debris", 24, {3, 9}, {0.6f, 1.2f}, {0.1f, 0.22f}, Color(0.2f, 0.2f, 0.22f, 1),
          Color(0.2f, 0.2f, 0.2f, 0.4f), 1.5f, render::BlendMode::Alpha);
    auto* dust = Burst(root, "Dust", 20, {1, 3}, {0.8f, 1.5f}, {0.6f, 1.0f}, Color(0.5f, 0.48f, 0.45f, 0.5f),
                       Color(0.5f, 0.5f, 0.5f, 0), -0.05f, render::BlendMode::Alpha);
    dust->endSizeScale = 2.5f;
    auto* fx = root.AddComponent<ShortLivedEffect>();
    fx->clip = "crash";
    fx->lifetime = 2.5f;
}

// On the player's car during a race: a collision with traffic hard enough to end the race (or
// hurt the bomb) throws the crash burst and plays the crash clip where the cars met.
class CrashFeedback : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& c) override {
        auto* props = KL_KorvelProperties::Instance();
        auto* p = GetComponent<KL_PlayerHandler>();
        // Without a gameplay handler there is no race, and the hit is ignored. The player handler
        // is needed only as a sign that this object is the player's car.
        if (!props || !p || !KL_GamePlayHandler::Instance()) return;
        if (c.layer != props->TrafficLayer()) return;
        // The impulse is divided by 1000 before the test: with a minimum of 10, an impulse of 9999
        // is ignored and 10000 counts.
        if (engine::Magnitude(c.impulse) / 1000.0f < static_cast<float>(props->_minimumCollisionForGameOver))
            return;
        // One crash can report several collisions in a row. last_ moves only when a hit is
        // accepted, so ignored hits don't prolong the half second.
        if (engine::Time::time() - last_ < 0.5f) return;
        last_ = engine::Time::time();
        // With no contact point the burst goes 2 units ahead of the car's origin, near its nose.
        Vector3 at =
            c.contacts.empty() ? transform().position() + transform().forward() * 2.0f : c.contacts[0].point;
        if (auto prefab = engine::Resources::LoadPrefab("Effects/Crash"))
            engine::Instantiate(prefab, at, engine::kIdentity);
    }

  private:
    // Far enough below zero that a crash at time 0 passes the half-second test.
    float last_ = -10;
};

}  // namespace

// Has to run before the first crash, since OnCollisionEnter finds its burst by this name and does
// nothing when the lookup comes back empty.
void RegisterCrashEffects() {
    engine::Resources::RegisterTemplate("Effects/Explosion", BuildExplosion);
    engine::Resources::RegisterTemplate("Effects/Crash", BuildCrashBurst);
}

void AddCrashFeedback(GameObject& playerCar) {
    // A second component would double each burst and its sound, so a repeated call adds nothing.
    if (!playerCar.GetComponent<CrashFeedback>()) playerCar.AddComponent<CrashFeedback>();
}

}  // namespace content

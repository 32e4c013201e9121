#pragma once
// Glow meshes of a light seen from afar: full colour beyond startFadeDistance, fading out towards
// fadeoutDistance, switched off nearer than that or while the light is dimmer than the threshold.
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Renderer.hpp"

class KL_DistantLightBox : public engine::Component {
  public:
    engine::Ref<render::Light> _light;
    bool enableOnlyOnBrake = false;
    engine::Ref<render::Camera> _camera;
    float startFadeDistance = 60;
    float fadeoutDistance = 20;
    float intensityThreshold = 0.1f;
    std::vector<engine::Ref<render::MeshRenderer>> activeOnLight;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// The light's colour with all four channels times t (t = 0 is black and transparent).
engine::Color KL_ScaledLightColor(const engine::Color& c, float t);
// Where d lies in the fading band, 0 at fadeoutDistance, 1 at startFadeDistance. Equal distances
// leave no band: the glow shows in full there rather than as a colour made of 0 / 0.
float KL_FadeFraction(float d, float fadeoutDistance, float startFadeDistance);

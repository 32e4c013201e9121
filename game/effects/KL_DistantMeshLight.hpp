#pragma once
// One glow material of one mesh, coloured like its light and faded by the camera's distance: full
// beyond startFadeDistance, black and transparent nearer than fadeoutDistance or while the light
// is dimmer than the threshold. Never switches an object on or off.
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Renderer.hpp"

class KL_DistantMeshLight : public engine::Component {
  public:
    engine::Ref<render::Light> _light;
    engine::Ref<render::Camera> _camera;
    float startFadeDistance = 60;
    float fadeoutDistance = 20;
    bool ignoreFade = false;
    float intensityThreshold = 0.1f;
    engine::Ref<render::MeshRenderer> activeOnLight;
    int meshRendererIdx = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    // The glow material, or null when the renderer is gone or has no such slot.
    render::Material* GlowMaterial();
    // The colour the glow should show this frame.
    engine::Color GlowNow(const render::Light& light, const render::Camera& cam) const;
    bool glowWritten_ = false;
    engine::Color lastGlow_;
};

/*
 * Recolours one material slot as the camera moves. GlowNow works out the colour, GlowMaterial
 * finds the slot, and Update writes only when the colour differs from lastGlow_. That cache sees
 * only Update's own writes, so whatever else changes the material must clear glowWritten_, as
 * OnEnable does.
 */
#include "game/effects/KL_DistantMeshLight.hpp"

#include <glm/geometric.hpp>

#include "game/effects/KL_DistantLightBox.hpp"

void KL_DistantMeshLight::Awake() {
    _light = GetComponent<render::Light>();
    _camera = render::Camera::main();
}

render::Material* KL_DistantMeshLight::GlowMaterial() {
    auto* renderer = activeOnLight.Get();
    if (!renderer || meshRendererIdx < 0) return nullptr;
    const auto& mats = renderer->materials();
    if (static_cast<size_t>(meshRendererIdx) >= mats.size()) return nullptr;
    return mats[static_cast<size_t>(meshRendererIdx)].get();
}

void KL_DistantMeshLight::OnEnable() {
    auto* light = _light.Get();
    if (!light) return;
    if (auto* mat = GlowMaterial()) mat->SetColor("_BaseColor", light->color);
    glowWritten_ = false;  // the next frame writes its own colour again
}

engine::Color KL_DistantMeshLight::GlowNow(const render::Light& light, const render::Camera& cam) const {
    // The threshold comes before ignoreFade, so a dim light goes black even when fading is off.
    if (light.intensity < intensityThreshold) return KL_ScaledLightColor(light.color, 0);
    if (ignoreFade) return light.color;
    const float d = glm::distance(cam.transform().position(), transform().position());
    float t;
    if (d > startFadeDistance)
        t = 1;
    else if (d < fadeoutDistance)
        t = 0;
    else
        t = KL_FadeFraction(d, fadeoutDistance, startFadeDistance);
    return t == 1 ? light.color : KL_ScaledLightColor(light.color, t);
}

void KL_DistantMeshLight::Update() {
    auto* light = _light.Get();
    auto* cam = _camera.Get();
    if (!light || !cam) return;
    const engine::Color c = GlowNow(*light, *cam);
    // Far lamps keep one colour for many frames: the material is only touched on a change.
    if (glowWritten_ && c == lastGlow_) return;
    auto* mat = GlowMaterial();
    if (!mat) return;
    mat->SetColor("_BaseColor", c);
    // Recorded only after a real write, so a material missing this frame is tried again on the
    // next.
    glowWritten_ = true;
    lastGlow_ = c;
}

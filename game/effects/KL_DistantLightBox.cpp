/*
 * Drives a group of glow meshes from the light on the same object. Awake finds the light and the
 * camera, OnEnable shows the glows in full colour, and Update then picks one of three cases each
 * frame: light too dim, camera outside the fading band, or camera inside it. The two free
 * functions hold the colour arithmetic and also serve KL_DistantMeshLight.
 */
#include "game/effects/KL_DistantLightBox.hpp"

#include <glm/geometric.hpp>

engine::Color KL_ScaledLightColor(const engine::Color& c, float t) {
    return engine::Color(c.r * t, c.g * t, c.b * t, c.a * t);
}

float KL_FadeFraction(float d, float fadeoutDistance, float startFadeDistance) {
    float span = startFadeDistance - fadeoutDistance;
    if (span == 0) return 1.0f;
    // Not clamped: with 20 and 60, d = 40 gives 0.5 but d = 80 gives 1.5, so callers must rule out
    // distances beyond the band first.
    return (d - fadeoutDistance) / span;
}

void KL_DistantLightBox::Awake() {
    _light = GetComponent<render::Light>();
    _camera = render::Camera::main();
}

void KL_DistantLightBox::OnEnable() {
    // A carrier without its light has no colour to show; its glows stay as they are.
    auto* light = _light.Get();
    if (!light) return;
    for (auto& r : activeOnLight) {
        auto* renderer = r.Get();
        if (!renderer) continue;
        if (auto* mat = renderer->ownMaterial()) mat->SetColor("_BaseColor", light->color);
        renderer->gameObject()->SetActive(true);
    }
}

void KL_DistantLightBox::Update() {
    auto* light = _light.Get();
    auto* cam = _camera.Get();
    if (!light || !cam) return;

    // Brightness is tested before distance, so a dim light hides its glows however far the camera
    // is.
    if (light->intensity < intensityThreshold) {
        for (auto& r : activeOnLight)
            if (auto* renderer = r.Get(); renderer && renderer->gameObject()->activeSelf())
                renderer->gameObject()->SetActive(false);
        return;
    }

    const float d = glm::distance(cam->transform().position(), transform().position());
    // Both ends belong to the band: at exactly fadeoutDistance the glow is black and transparent,
    // not switched off.
    if (d < fadeoutDistance || d > startFadeDistance) {
        const bool far = d > startFadeDistance;
        for (auto& r : activeOnLight) {
            auto* renderer = r.Get();
            if (!renderer) continue;
            if (renderer->gameObject()->activeSelf() != far) renderer->gameObject()->SetActive(far);
            if (far)
                if (auto* mat = renderer->ownMaterial()) mat->SetColor("_BaseColor", light->color);
        }
        return;
    }

    // Inside the band only the colour changes; the objects' active flags stay as they were.
    const engine::Color c =
        KL_ScaledLightColor(light->color, KL_FadeFraction(d, fadeoutDistance, startFadeDistance));
    for (auto& r : activeOnLight)
        if (auto* renderer = r.Get())
            if (auto* mat = renderer->ownMaterial()) mat->SetColor("_BaseColor", c);
}

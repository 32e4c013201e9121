/*
 * Awake collects the materials to drive; Update then reads the light every frame, switches the
 * dependent objects by its intensity and writes the glow colour. The brake flag set from outside
 * affects only the colour, through GlowColor. The last colour written is kept so that unchanged
 * frames stop early.
 */
#include "game/traffic/KL_LightBox.hpp"

void KL_LightBox::Awake() {
    _light = GetComponent<render::Light>();
    if (isMeshRender) boxRenderer = GetComponentInChildren<render::MeshRenderer>(true);
    if (auto* r = GetComponentInParent<render::MeshRenderer>()) {
        auto& mats = r->materials();
        if (idxMeshRenderer >= 0 && idxMeshRenderer < static_cast<int>(mats.size()))
            material = mats[idxMeshRenderer];
    }
    if (isAdditiveLight) {
        childrenMaterials.clear();
        for (auto* ch : transform().children())
            if (auto* r = ch->gameObject()->GetComponent<render::Renderer>())
                childrenMaterials.push_back(r->material());
    }
}

engine::Color KL_LightBox::GlowColor() const {
    if (!_light) return engine::Color::Clear();
    if (enableOnlyOnBrake && !_isBreaking) return {0, 0, 0, 0};
    const auto& c = _light->color;
    float i = _light->intensity;
    // Intensity scales alpha as well: colour (1, 0.5, 0, 1) at intensity 2 gives (2, 1, 0, 2).
    return {c.r * i, c.g * i, c.b * i, c.a * i};
}

void KL_LightBox::Update() {
    if (!_light) return;
    bool on = _light->intensity > intensityThreshold;
    // This follows the light itself, not the glow, so a brake-only lamp can be dark while these
    // objects are on.
    for (auto& o : activeOnLight)
        if (o && o->activeSelf() != on) o->SetActive(on);
    engine::Color c = GlowColor();
    // Lamps mostly hold their colour for many frames; the materials are only touched on a change.
    if (glowWritten_ && c == lastGlow_) return;
    // Forces the first write, even when the first colour equals the initial lastGlow_.
    glowWritten_ = true;
    lastGlow_ = c;
    if (boxRenderer) {
        auto* m = boxRenderer->ownMaterial();
        m->SetColor("_BaseColor", c);
        m->SetColor("_EmissionColor", c);
    } else if (material) {
        material->SetColor("_EmissionColor", c);
    }
    if (isAdditiveLight)
        for (auto& m : childrenMaterials)
            if (m) m->SetColor("_BaseColor", c);
}

#include "platform/render/Material.hpp"

namespace render {

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->name = name + " (Instance)";
    m->unlit = unlit;
    m->blend = blend;
    m->noDepthTest = noDepthTest;
    m->solid = solid;
    m->colors_ = colors_;
    m->floats_ = floats_;
    return m;
}

std::string_view Material::Canonical(std::string_view property) {
    if (property == "_BaseColor") return "_Color";
    return property;
}

// Lights set their glow every frame: an existing property is written in place, without a copy of its name.
void Material::SetColor(std::string_view property, const Color& c) {
    auto key = Canonical(property);
    if (auto it = colors_.find(key); it != colors_.end())
        it->second = c;
    else
        colors_.emplace(std::string(key), c);
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(Canonical(property));
    if (it != colors_.end()) return it->second;
    // An unset base colour is white; any other unset colour is black (no emission).
    return Canonical(property) == "_Color" ? Color::White() : Color(0, 0, 0, 1);
}

bool Material::HasProperty(std::string_view property) const {
    auto key = Canonical(property);
    return colors_.count(key) || floats_.count(key);
}

void Material::SetFloat(std::string_view property, float v) {
    auto key = Canonical(property);
    if (auto it = floats_.find(key); it != floats_.end())
        it->second = v;
    else
        floats_.emplace(std::string(key), v);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(Canonical(property));
    if (it != floats_.end()) return it->second;
    return property == "_EmissionStrength" ? 1.0f : 0.0f;
}

}  // namespace render

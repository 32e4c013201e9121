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

template <class V>
V* Material::Find(Properties<V>& list, std::string_view key) {
    for (auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}

template <class V>
const V* Material::Find(const Properties<V>& list, std::string_view key) {
    for (auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}

void Material::SetColor(std::string_view property, const Color& c) {
    auto key = Canonical(property);
    if (Color* v = Find(colors_, key))
        *v = c;
    else
        colors_.emplace_back(std::string(key), c);
}

Color Material::GetColor(std::string_view property) const {
    auto key = Canonical(property);
    if (const Color* v = Find(colors_, key)) return *v;
    // An unset base colour is white; any other unset colour is black (no emission).
    return key == "_Color" ? Color::White() : Color(0, 0, 0, 1);
}

bool Material::HasProperty(std::string_view property) const {
    auto key = Canonical(property);
    return Find(colors_, key) || Find(floats_, key);
}

void Material::SetFloat(std::string_view property, float v) {
    auto key = Canonical(property);
    if (float* f = Find(floats_, key))
        *f = v;
    else
        floats_.emplace_back(std::string(key), v);
}

float Material::GetFloat(std::string_view property) const {
    if (const float* f = Find(floats_, Canonical(property))) return *f;
    return property == "_EmissionStrength" ? 1.0f : 0.0f;
}

}  // namespace render

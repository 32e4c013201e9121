/*
 * Stores colours and floats under property names, with the base and emission colours in two fixed
 * slots and the rest in short lists searched in order. A lookup for a colour tries its slot first,
 * then the list under the canonical name. Reading an unset property yields a default and adds
 * nothing.
 */
#include "platform/render/Material.hpp"

namespace render {

std::shared_ptr<Material> Material::Clone() const {
    // Copied field by field, so a setting added to the class must be added here too, or clones
    // lose it.
    auto m = std::make_shared<Material>();
    m->name = name + " (Instance)";
    m->unlit = unlit;
    m->blend = blend;
    m->noDepthTest = noDepthTest;
    m->solid = solid;
    m->colors_ = colors_;
    m->slots_[0] = slots_[0];
    m->slots_[1] = slots_[1];
    m->slotSet_[0] = slotSet_[0];
    m->slotSet_[1] = slotSet_[1];
    m->floats_ = floats_;
    return m;
}

std::string_view Material::Canonical(std::string_view property) {
    if (property == "_BaseColor") return "_Color";
    return property;
}

template <class V>
V* Material::Find(Properties<V>& list, std::string_view key) {
    // The pointer returned aims into the vector, so it holds only until the next property is
    // appended.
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

void Material::SetOtherColor(std::string_view property, const Color& c) {
    auto key = Canonical(property);
    if (Color* v = Find(colors_, key))
        *v = c;
    else
        colors_.emplace_back(std::string(key), c);
}

Color Material::GetColor(std::string_view property) const {
    // An unset base colour is white; an unset emission black (the slots start so).
    if (const Slot s = SlotOf(property); s != kNoSlot) return slots_[s];
    auto key = Canonical(property);
    if (const Color* v = Find(colors_, key)) return *v;
    // Any other unset colour is black.
    return Color(0, 0, 0, 1);
}

bool Material::HasProperty(std::string_view property) const {
    // A slot holds its default colour from the start, so only this flag tells whether one was ever
    // set.
    if (const Slot s = SlotOf(property); s != kNoSlot) return slotSet_[s];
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
    // Strength scales the emission, so an emission colour set on its own counts in full.
    return property == "_EmissionStrength" ? 1.0f : 0.0f;
}

}  // namespace render

#pragma once
// Surface settings shared by renderers: colours and floats by property name, emission, blending.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.hpp"

namespace render {

using engine::Color;

enum class BlendMode { Opaque, Alpha, Additive };

// Property names: "_Color" (also reachable as "_BaseColor") is the base colour, "_EmissionColor"
// the emitted colour, scaled by the float "_EmissionStrength".
class Material {
  public:
    Material() = default;
    explicit Material(std::string n, Color base = Color::White()) : name(std::move(n)) {
        SetColor("_Color", base);
    }
    // A copy with its own properties (what a renderer gets when it asks for its own material).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    // Lit by nothing: base colour only (fog still applies). For glows, skies, light cones.
    bool unlit = false;
    BlendMode blend = BlendMode::Opaque;
    // Draws on top of everything with no depth test (rare; overlays).
    bool noDepthTest = false;
    // Drawn solid whatever the alpha of its colour: car paint is tinted with all four channels
    // scaled and must not turn see-through.
    bool solid = false;

    // Inline, so that the slot of a literal name is found while compiling.
    void SetColor(std::string_view property, const Color& c) {
        if (const Slot s = SlotOf(property); s != kNoSlot) {
            slots_[s] = c;
            slotSet_[s] = true;
            return;
        }
        SetOtherColor(property, c);
    }
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;

    Color color() const { return GetColor("_Color"); }
    void SetBaseColor(const Color& c) { SetColor("_Color", c); }
    Color emissionColor() const { return GetColor("_EmissionColor"); }
    void SetEmission(const Color& c, float strength = 1.0f) {
        SetColor("_EmissionColor", c);
        SetFloat("_EmissionStrength", strength);
    }
    float emissionStrength() const { return GetFloat("_EmissionStrength"); }
    bool transparent() const { return blend != BlendMode::Opaque || (!solid && color().a < 0.999f); }

  private:
    static std::string_view Canonical(std::string_view property);
    // Lights set the base and emitted colours of many materials every frame: those two have slots
    // of their own, found without comparing names; the rest are short lists.
    enum Slot { kBase, kEmission, kNoSlot };
    static Slot SlotOf(std::string_view property) {
        switch (property.size()) {
            case 6:
                return property == "_Color" ? kBase : kNoSlot;
            case 10:
                return property == "_BaseColor" ? kBase : kNoSlot;
            case 14:
                return property == "_EmissionColor" ? kEmission : kNoSlot;
            default:
                return kNoSlot;
        }
    }
    void SetOtherColor(std::string_view property, const Color& c);
    Color slots_[2] = {Color::White(), Color(0, 0, 0, 1)};
    bool slotSet_[2] = {false, false};
    // A material has a handful of other properties: short lists beat a map.
    template <class V>
    using Properties = std::vector<std::pair<std::string, V>>;
    template <class V>
    static V* Find(Properties<V>& list, std::string_view key);
    template <class V>
    static const V* Find(const Properties<V>& list, std::string_view key);
    Properties<Color> colors_;
    Properties<float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace render

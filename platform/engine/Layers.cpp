/*
 * Holds one table of 32 layer names shared by all calls, built on first use, and scans it to turn
 * names into indices and masks. ResetNames puts the same five defaults back and blanks the rest.
 */
#include "platform/engine/Layers.hpp"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::SetName(int layer, std::string_view name) {
    if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // gap, layer 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return (layer >= 0 && layer < kCount) ? Names()[static_cast<size_t>(layer)] : std::string();
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    // An unknown name gives -1, which Bit turns into 0, so it adds nothing; "Water" and "UI" give
    // 0x10 | 0x20 = 0x30.
    for (auto n : names) m |= Bit(NameToLayer(n));
    return m;
}

void Layers::ResetNames() {
    auto& n = Names();
    n.fill("");
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

}  // namespace engine

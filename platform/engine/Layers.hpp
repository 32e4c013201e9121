#pragma once
// 32 named layers and masks built from them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;

class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    // Ray casts without a mask hit everything but the ignore-ray layer.
    static constexpr LayerMask kDefaultRaycast = ~(1u << kIgnoreRaycast);

    static void SetName(int layer, std::string_view name);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Bit(int layer) { return (layer >= 0 && layer < kCount) ? (1u << layer) : 0u; }
    static void ResetNames();
};

}  // namespace engine

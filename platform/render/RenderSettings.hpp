#pragma once
// The scene's look: sky, fog and ambient light. Day and night races differ only here and in
// their lights and emissive materials.
#include "platform/engine/Math.hpp"

namespace render {

using engine::Color;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    static inline bool fog = true;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.72f, 0.80f, 0.88f, 1};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 60.0f;
    static inline float fogEndDistance = 420.0f;
    // Lights everything a little, more from above than below.
    static inline Color ambientLight{0.42f, 0.45f, 0.50f, 1};
    // The zenith of a skybox-clearing camera; it fades to the fog colour at the horizon.
    static inline Color skyColor{0.36f, 0.58f, 0.88f, 1};

    // The defaults above (a clear day).
    static void Reset();
    static void ApplyDay();
    // Dark blue sky, close fog, dim ambient: headlights and lit windows carry the scene.
    static void ApplyNight();
};

}  // namespace render

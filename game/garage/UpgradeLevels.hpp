#pragma once
// Stored upgrade levels and the share of the way from a car's own value to its cap.
#include <string_view>

#include "platform/engine/Math.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace garage {

// t = clamp01(level / 5), in single precision.
inline float Fraction(int level) {
    return engine::mathf::Clamp01(static_cast<float>(level) / 5.0f);
}

// The stored level under `key` (0 when absent). A value above 5 is ignored and the level keeps
// `current`; a negative one reads as 0, so no price drops below the base and no stat below the
// car's own.
inline int ReadLevel(std::string_view key, int current) {
    int v = prefs::PlayerPrefs::GetInt(key, 0);
    if (v > 5) return current;
    return v < 0 ? 0 : v;
}

}  // namespace garage

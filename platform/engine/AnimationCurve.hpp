#pragma once
// A curve of keys (time, value) evaluated by straight lines between them and held flat beyond
// the first and last key; an empty curve reads 0. Editor-set curves of the game are built in code.
#include <algorithm>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
};

class AnimationCurve {
  public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
        std::sort(keys.begin(), keys.end(),
                  [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return AnimationCurve({{t0, v0}, {t1, v1}});
    }

    float Evaluate(float t) const {
        if (keys.empty()) return 0;
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        for (size_t i = 1; i < keys.size(); ++i) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            if (t <= b.time) {
                float span = b.time - a.time;
                if (span <= 0) return b.value;
                return a.value + (b.value - a.value) * ((t - a.time) / span);
            }
        }
        return keys.back().value;
    }
};

}  // namespace engine

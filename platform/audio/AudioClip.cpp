#include "platform/audio/AudioClip.hpp"

#include <cmath>

namespace audio {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromGenerator(std::string name, float seconds,
                                                    const std::function<float(double t)>& generator) {
    int n = seconds > 0 ? static_cast<int>(std::lround(seconds * kFrequency)) : 0;
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = generator(static_cast<double>(i) / kFrequency);
    return std::make_shared<AudioClip>(std::move(name), std::move(s));
}

float AudioClip::Sample(double position, bool wrap) const {
    const size_t n = samples_.size();
    if (n == 0 || position < 0) return 0.0f;
    size_t i = static_cast<size_t>(position);
    float frac = static_cast<float>(position - static_cast<double>(i));
    if (i >= n) {
        if (!wrap) return 0.0f;
        i %= n;
    }
    float a = samples_[i];
    size_t j = i + 1;
    float b = j < n ? samples_[j] : (wrap ? samples_[0] : 0.0f);
    return a + (b - a) * frac;
}

float AudioClip::Peak() const {
    float p = 0;
    for (float v : samples_) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace audio

/*
 * Holds a sound as one channel of samples, given outright or made by a recipe on first need.
 * Sample and Peak go through Render first, so readers need not know which kind they have.
 */
#include "platform/audio/AudioClip.hpp"

#include <cmath>

namespace audio {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), count_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, std::function<std::vector<float>()> render)
    : name_(std::move(name)), count_(sampleCount), render_(std::move(render)) {}

void AudioClip::Render() const {
    // Threads that arrive together wait for one run of the recipe. Dropping it afterwards frees
    // whatever it captured.
    std::call_once(rendered_, [this] {
        if (!render_) return;
        samples_ = render_();
        render_ = nullptr;
        samples_.resize(count_, 0.0f);  // the length promised up front holds whatever the recipe made
    });
}

std::shared_ptr<AudioClip> AudioClip::FromGenerator(std::string name, float seconds,
                                                    const std::function<float(double t)>& generator) {
    // 0.5 s gives 22050 samples; zero or negative seconds give an empty clip.
    int n = seconds > 0 ? static_cast<int>(std::lround(seconds * kFrequency)) : 0;
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = generator(static_cast<double>(i) / kFrequency);
    return std::make_shared<AudioClip>(std::move(name), std::move(s));
}

float AudioClip::Sample(double position, bool wrap) const {
    Render();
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
    // Position 2.25 is three parts sample 2 and one part sample 3. Past the last sample a loop
    // blends into the first, other clips into silence.
    float b = j < n ? samples_[j] : (wrap ? samples_[0] : 0.0f);
    return a + (b - a) * frac;
}

float AudioClip::Peak() const {
    Render();
    float p = 0;
    for (float v : samples_) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace audio

#pragma once
// A sound: mono float samples at 44.1 kHz, synthesised once from its definition and shared.
// A clip made from a recipe knows its length at once and renders its samples the first time
// something reads them (the mixer, or a test), so a run that plays nothing renders nothing.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace audio {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
  public:
    static constexpr int kFrequency = 44100;

    AudioClip(std::string name, std::vector<float> samples);
    // `sampleCount` samples that `render` makes when first read (from any thread).
    AudioClip(std::string name, size_t sampleCount, std::function<std::vector<float>()> render);
    // Renders `seconds` of a generator (called with the time of each sample) into a clip.
    static std::shared_ptr<AudioClip> FromGenerator(std::string name, float seconds,
                                                    const std::function<float(double t)>& generator);

    const std::string& name() const { return name_; }
    // The shared handle of a clip known by a plain pointer (null for a clip not made shared).
    std::shared_ptr<const AudioClip> Shared() const { return weak_from_this().lock(); }
    float length() const { return static_cast<float>(count_) / kFrequency; }
    int samples() const { return static_cast<int>(count_); }
    int frequency() const { return kFrequency; }
    int channels() const { return 1; }
    const std::vector<float>& data() const {
        Render();
        return samples_;
    }
    // Makes the samples now if they are still a recipe.
    void Render() const;
    // Linear interpolation between samples; `wrap` reads across the end into the start (loops).
    float Sample(double position, bool wrap) const;
    // The loudest absolute sample.
    float Peak() const;

  private:
    std::string name_;
    size_t count_ = 0;
    mutable std::once_flag rendered_;
    mutable std::function<std::vector<float>()> render_;
    mutable std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace audio

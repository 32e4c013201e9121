#pragma once
// A sound: mono float samples at 44.1 kHz, synthesised once from its definition and shared.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace audio {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
  public:
    static constexpr int kFrequency = 44100;

    AudioClip(std::string name, std::vector<float> samples);
    // Renders `seconds` of a generator (called with the time of each sample) into a clip.
    static std::shared_ptr<AudioClip> FromGenerator(std::string name, float seconds,
                                                    const std::function<float(double t)>& generator);

    const std::string& name() const { return name_; }
    // The shared handle of a clip known by a plain pointer (null for a clip not made shared).
    std::shared_ptr<const AudioClip> Shared() const { return weak_from_this().lock(); }
    float length() const { return static_cast<float>(samples_.size()) / kFrequency; }
    int samples() const { return static_cast<int>(samples_.size()); }
    int frequency() const { return kFrequency; }
    int channels() const { return 1; }
    const std::vector<float>& data() const { return samples_; }
    // Linear interpolation between samples; `wrap` reads across the end into the start (loops).
    float Sample(double position, bool wrap) const;
    // The loudest absolute sample.
    float Peak() const;

  private:
    std::string name_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace audio

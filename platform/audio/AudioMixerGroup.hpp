#pragma once
// A named output group (music, effects, UI). Sources routed to it take its volume and mute; every
// group feeds the one mix.
#include <string>
#include <string_view>

namespace audio {

class AudioMixerGroup {
  public:
    // The group of that name, made on first use; it lives for the whole run.
    static AudioMixerGroup* Get(std::string_view name);

    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float volume = 1;
    bool mute = false;

  private:
    std::string name_;
};

}  // namespace audio

#pragma once
// A label that counts up to its number at 1000 a second of real time, with a looping counting
// sound; it runs on while the game is paused.
#include <optional>
#include <string_view>

#include "platform/engine/Engine.hpp"

namespace ui {
class Text;
}
namespace audio {
class AudioSource;
}

class KL_UICountAnimation : public engine::Component {
  public:
    static constexpr float kUnitsPerSecond = 1000;

    engine::Ref<ui::Text> text;
    float originalValue = 0;  // the number to count up to
    float targetValue = 0;    // the number shown now; a new count goes on from here
    bool actNow = false;
    bool endedAnimation = false;
    engine::Ref<audio::AudioSource> countingAudioSource;

    void Count();
    // Takes the label's number as the target and shows "0".
    void GetNumber();
    void UpdateNumber(float number);

    // The label's text as a number ("1,250", " -3.5 ", "7-"); nullopt when it is none.
    static std::optional<float> ParseNumber(std::string_view s);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    ENGINE_MESSAGES(engine::Msg("Count", &KL_UICountAnimation::Count),
                    engine::Msg("GetNumber", &KL_UICountAnimation::GetNumber),
                    engine::Msg("UpdateNumber", &KL_UICountAnimation::UpdateNumber))
};

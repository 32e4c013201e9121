#pragma once
// An element that slides in from off-screen at 5000 canvas units a second of real time, after
// another element has arrived if it is told to wait, then starts its count-up label.
#include <cstdint>

#include "platform/engine/Engine.hpp"

namespace ui {
class RectTransform;
}
namespace audio {
class AudioSource;
}

class KL_UIButtonSlideAnimation : public engine::Component {
  public:
    enum class SlideFrom : int32_t { Left = 0, Right = 1, Top = 2, Buttom = 3 };
    static constexpr float kUnitsPerSecond = 5000;

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = false;
    bool playSound = true;
    engine::Ref<ui::RectTransform> rect;
    engine::Vector2 originalPosition{0, 0};
    bool actNow = false;
    bool endedAnimation = false;
    engine::Ref<KL_UIButtonSlideAnimation> playWhenThisEnds;
    engine::Ref<audio::AudioSource> slidingAudioSource;

    void Animate();
    // Stops the slide sound, as the disable step does.
    void OnDrestroy();
    // Puts the element at its start side.
    void SetOffset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    ENGINE_MESSAGES(engine::Msg("Animate", &KL_UIButtonSlideAnimation::Animate),
                    engine::Msg("OnDrestroy", &KL_UIButtonSlideAnimation::OnDrestroy))
};

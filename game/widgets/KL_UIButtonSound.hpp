#pragma once
// The click of a menu button: every click plays its own short sound, also while paused.
#include "platform/engine/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace audio {
class AudioSource;
}

class KL_UIButtonSound : public engine::Component, public ui::IPointerClickHandler {
  public:
    // The last click sound made.
    engine::Ref<audio::AudioSource> clickSound;

    void OnPointerClick(ui::PointerEventData& e) override;
};

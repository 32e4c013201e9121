#pragma once
// Fades a panel in (its canvas group's alpha from 0 to 1 over about a second) each time the
// panel is shown. Runs on unscaled time, so a panel shown while the game is paused fades in too.
#include "platform/engine/Engine.hpp"

namespace ui {
class CanvasGroup;
}

class KL_UIFade : public engine::Component {
  public:
    engine::Ref<ui::CanvasGroup> canvasGroup;

    void OnEnable() override;

  private:
    engine::Coroutine FadeIn();
};

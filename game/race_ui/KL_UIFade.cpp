/*
 * Each enable starts a coroutine that closes a share of the remaining gap to full alpha every
 * frame for one second.
 */
#include "game/race_ui/KL_UIFade.hpp"

#include <algorithm>

#include "platform/ui/CanvasGroup.hpp"

void KL_UIFade::OnEnable() {
    StartCoroutine(FadeIn());
}

engine::Coroutine KL_UIFade::FadeIn() {
    if (auto* g = canvasGroup.Get()) g->alpha = 0;
    float timer = 1.0f;
    do {
        const float dt = engine::Time::unscaledDeltaTime();
        timer -= dt;
        if (auto* g = canvasGroup.Get()) g->alpha += (1.0f - g->alpha) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
        co_await engine::NextFrame{};
    } while (timer > 0);
    // The easing only approaches 1, so the final value is set outright.
    if (auto* g = canvasGroup.Get()) g->alpha = 1;
}

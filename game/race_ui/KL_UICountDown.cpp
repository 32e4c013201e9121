/*
 * Listens for the countdown event only while enabled and passes it on as an animator trigger; with
 * no animator on this object the event has no effect.
 */
#include "game/race_ui/KL_UICountDown.hpp"

#include "game/race/RaceFacts.hpp"
#include "platform/render/Animator.hpp"

void KL_UICountDown::OnEnable() {
    countDownSubscription_ = RaceFacts::OnCountDownStarted.Listen([ref = engine::Ref<KL_UICountDown>(this)] {
        if (auto* self = ref.Get()) self->CountDownStarted();
    });
}

void KL_UICountDown::OnDisable() {
    countDownSubscription_.Reset();
}

void KL_UICountDown::CountDownStarted() {
    if (auto* anim = GetComponent<render::Animator>()) anim->SetTrigger("Count");
}

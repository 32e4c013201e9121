#include "game/race_ui/KL_UICountDown.hpp"

#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/render/Animator.hpp"

void KL_UICountDown::OnEnable() {
    countDownSubscription_ =
        KL_GamePlayHandler::OnCountDownStarted.Listen([ref = engine::Ref<KL_UICountDown>(this)] {
            if (auto* self = ref.Get()) self->CountDownStarted();
        });
}

void KL_UICountDown::OnDisable() {
    countDownSubscription_.Reset();
}

void KL_UICountDown::CountDownStarted() {
    if (auto* anim = GetComponent<render::Animator>()) anim->SetTrigger("Count");
}

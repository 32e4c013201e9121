/*
 * Here state is the index of the next picture, so 5 means the last one is showing; the next key
 * raises the finish event before switching off clears its listeners.
 */
#include "game/race_ui/KL_UITut.hpp"

#include "platform/input/Input.hpp"
#include "platform/render/Animator.hpp"

void KL_UITut::OnEnable() {
    _animator = GetComponent<render::Animator>();
    if (auto* a = _animator.Get()) a->Play(kSteps[0]);
    state = 1;
}

void KL_UITut::Update() {
    if (!input::Input::anyKeyDown()) return;
    if (state >= 1 && state <= 4) {
        if (auto* a = _animator.Get()) a->Play(kSteps[state]);
        ++state;
        return;
    }
    onTutorialFinished.Raise();
    gameObject()->SetActive(false);
}

void KL_UITut::OnDisable() {
    onTutorialFinished.Clear();
}

#pragma once
// A rewarded video's answer can come late (after the scene that asked is gone) or more than once
// (a network repeating its reward). Every reward feature wraps its handler here, so it acts on the
// first answer only. What the reward stores (drives, charges, tokens, a counted video) is given
// wherever the player is by then; what the asking panel does with it runs only while that panel
// lives in the scene it asked in.
#include <memory>
#include <utility>

#include "game/ads/KL_AdHandler.hpp"
#include "platform/engine/Engine.hpp"

namespace reward_answer {

// onAnswer(owner, isReward) runs for the first answer, unless `owner` has been destroyed or
// another scene has loaded since the video was asked for.
template <class T, class F>
KL_AdHandler::RewardResult For(T* owner, F onAnswer) {
    const int scene = engine::SceneManager::loadCount();
    auto answered = std::make_shared<bool>(false);
    return [ref = engine::Ref<T>(owner), scene, answered, onAnswer = std::move(onAnswer)](bool isReward) {
        if (*answered) return;
        *answered = true;
        T* self = ref.Get();
        if (!self || engine::SceneManager::loadCount() != scene) return;
        onAnswer(*self, isReward);
    };
}

// store() runs for the first rewarded answer, whatever became of `owner`: the player was paid for
// watching. onShown(owner) follows it only while `owner` lives in the scene it asked in.
template <class T, class S, class F>
KL_AdHandler::RewardResult Grant(T* owner, S store, F onShown) {
    const int scene = engine::SceneManager::loadCount();
    auto answered = std::make_shared<bool>(false);
    return [ref = engine::Ref<T>(owner), scene, answered, store = std::move(store),
            onShown = std::move(onShown)](bool isReward) {
        if (*answered) return;
        *answered = true;
        if (!isReward) return;
        store();
        T* self = ref.Get();
        if (!self || engine::SceneManager::loadCount() != scene) return;
        onShown(*self);
    };
}

// For a reward that carries all it needs (an amount) and pays wherever the player is: the first
// answer only.
template <class F>
KL_AdHandler::RewardResult Once(F onAnswer) {
    auto answered = std::make_shared<bool>(false);
    return [answered, onAnswer = std::move(onAnswer)](bool isReward) {
        if (*answered) return;
        *answered = true;
        onAnswer(isReward);
    };
}

}  // namespace reward_answer

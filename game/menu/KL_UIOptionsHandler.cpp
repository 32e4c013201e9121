/*
 * Ties the pause panel to the race handler's paused and resumed events. The buttons only ask the
 * race handler to act; panel, sound and time scale change when its events reach OnPaused and
 * OnResumed, which undo each other.
 */
#include "game/menu/KL_UIOptionsHandler.hpp"

#include "game/player/KL_CarCamera.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioListener.hpp"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void KL_UIOptionsHandler::OnEnable() {
    pausedSubscription_ = KL_GamePlayHandler::OnPaused.Listen([this] { OnPaused(); });
    resumedSubscription_ = KL_GamePlayHandler::OnResumed.Listen([this] { OnResumed(); });
    Show(restartButton, true);
}

void KL_UIOptionsHandler::OnDisable() {
    // The listeners hold a bare this pointer, so they must not outlast the component's enabled
    // time.
    pausedSubscription_.Reset();
    resumedSubscription_.Reset();
}

void KL_UIOptionsHandler::OnPaused() {
    Show(pausedMenu, true);
    Show(pausedButtons, true);
    audio::AudioListener::pause = true;
    engine::Time::SetTimeScale(0);
}

void KL_UIOptionsHandler::OnResumed() {
    Show(pausedMenu, false);
    Show(pausedButtons, false);
    audio::AudioListener::pause = false;
    engine::Time::SetTimeScale(1);
}

void KL_UIOptionsHandler::ResumeGame() {
    // Nothing is restored here: the panel stays up and time stands still until OnResumed runs.
    if (auto* gph = KL_GamePlayHandler::Instance()) gph->Paused();
}

void KL_UIOptionsHandler::RestartGame() {
    if (auto* gph = KL_GamePlayHandler::Instance()) gph->RestartGame();
}

void KL_UIOptionsHandler::MainMenu() {
    if (auto* gph = KL_GamePlayHandler::Instance()) gph->MainMenu();
}

void KL_UIOptionsHandler::OptionsMenu(bool open) {
    // Options and pause buttons swap places, so one replaces the other inside the paused menu.
    Show(optionsMenu, open);
    Show(pausedButtons, !open);
}

void KL_UIOptionsHandler::ChangeCamera() {
    if (auto* cam = engine::FindObjectOfType<KL_CarCamera>()) cam->ChangeCamera();
}

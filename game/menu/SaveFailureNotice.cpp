/*
 * Listens for failed transactions while enabled and shows the reason in a popup, which a coroutine
 * hides again.
 */
#include "game/menu/SaveFailureNotice.hpp"

#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Text.hpp"

void SaveFailureNotice::OnEnable() {
    listening_ = prefs::Transaction::OnFailed.Listen([this](const std::string& why) { Show(why); });
}

void SaveFailureNotice::OnDisable() {
    listening_.Reset();
}

void SaveFailureNotice::Show(const std::string& why) {
    if (auto* t = message.Get()) t->text = "Could not save your progress: " + why;
    if (auto* p = popup.Get()) p->SetActive(true);
    // Drops the hide still pending from an earlier failure, which would otherwise close this
    // message before its 3 seconds are up.
    StopAllCoroutines();
    StartCoroutine(HideLater());
}

engine::Coroutine SaveFailureNotice::HideLater() {
    co_await engine::WaitForSecondsRealtime{3};
    if (auto* p = popup.Get()) p->SetActive(false);
}

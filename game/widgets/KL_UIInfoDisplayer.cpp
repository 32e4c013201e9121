/*
 * ShowInfo opens the popup that fits the kind, fills in its description and starts a coroutine
 * that later hides all three popups. References that are empty or whose object is gone are
 * skipped, so a scene may lack some of them.
 */
#include "game/widgets/KL_UIInfoDisplayer.hpp"

#include "platform/ui/Text.hpp"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}
void SetText(const engine::Ref<ui::Text>& label, const std::string& s) {
    if (auto* t = label.Get()) t->text = s;
}
}  // namespace

void KL_UIInfoDisplayer::ShowInfo(const std::string&, const std::string& description, InfoType kind) {
    switch (kind) {
        case InfoType::NotEnoughMoney:
            Show(notEnoughMoney, true);
            SetText(notEnoughMoneyDescText, description);
            break;
        case InfoType::Rewarded:
            Show(reward, true);
            SetText(rewardDescText, description);
            break;
        case InfoType::Info:
            // Shown like the other two, so the description is seen at all.
            Show(info, true);
            SetText(infoDescText, description);
            break;
        // Returns before the coroutine is started, so an unknown kind sets no timer.
        default:
            return;
    }
    StartCoroutine(CloseLater());
}

engine::Coroutine KL_UIInfoDisplayer::CloseLater() {
    co_await engine::WaitForSeconds{3};
    Show(notEnoughMoney, false);
    Show(reward, false);
    Show(info, false);
}

// Hides the coins popup alone, ahead of the timer; the other two stay until CloseLater runs.
void KL_UIInfoDisplayer::CloseInfo() {
    Show(notEnoughMoney, false);
}

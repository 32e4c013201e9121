/*
 * Shows the stored charge count and, in a race, waits for the start event before running the
 * delayed hand hint. The count is not polled, so UpdateButton has to be called after it changes,
 * as the video reward does.
 */
#include "game/race_ui/KL_NitrosButtonHandler.hpp"

#include <memory>
#include <string>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/race/RaceFacts.hpp"
#include "platform/ui/Text.hpp"

void KL_NitrosButtonHandler::Start() {
    UpdateButton();
}

void KL_NitrosButtonHandler::OnEnable() {
    // The menu button needs no race event, and a live subscription must not be replaced by a
    // second one.
    if (!IsInGamePlay || raceStartedSubscription_) return;
    raceStartedSubscription_ = RaceFacts::OnRaceStarted.Listen([this] { OnRaceStarted(); });
}

void KL_NitrosButtonHandler::OnDisable() {
    VehicleTouchButton::OnDisable();
    raceStartedSubscription_.Reset();
}

void KL_NitrosButtonHandler::UpdateButton() {
    const int n = KL_API::GetNOSCount();
    if (auto* label = CurrentNitrosAmount.Get()) label->text = std::to_string(n);
    if (auto* h = hand.Get()) h->SetActive(false);
    // In a race the icon appears at 0 charges and is hidden from 1 up; in the menu it stays on.
    if (auto* icon = WatchAdIcon.Get()) icon->SetActive(!IsInGamePlay || n < 1);
}

void KL_NitrosButtonHandler::OnRaceStarted() {
    if (KL_LevelDef::GetCurrentLevelIndex() == kHandLevelIndex && hand) StartCoroutine(EnableHand());
}

engine::Coroutine KL_NitrosButtonHandler::EnableHand() {
    co_await engine::WaitForSeconds{kHandDelay};
    if (auto* h = hand.Get()) h->SetActive(true);
}

void KL_NitrosButtonHandler::DisableHandIfExists() {
    if (auto* h = hand.Get()) h->SetActive(false);
}

void KL_NitrosButtonHandler::WatchRVForNitros() {
    auto* ads = KL_AdHandler::Instance();
    if (!ads) return;
    // The grant captures nothing from the button; only the label refresh needs it.
    ads->WatchReward(reward_answer::Grant(
        this, [] { KL_API::AddNOS(2); }, [](KL_NitrosButtonHandler& self) { self.UpdateButton(); }));
}

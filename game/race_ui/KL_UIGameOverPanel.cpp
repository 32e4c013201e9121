/*
 * A death event fills the loss view at once, while a win event sums the four amounts into
 * totalPrice, picks the reward button to offer and leaves the display to a delayed coroutine. A
 * rewarded video then adds the extra multiples of that total and, once saved, replays the money
 * count. multiplied_ guards the payout and resultsShown_ makes the replay wait for the results, so
 * both are cleared at each win.
 */
#include "game/race_ui/KL_UIGameOverPanel.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/widgets/KL_UICountAnimation.hpp"
#include "platform/engine/Math.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Text.hpp"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}

void SetText(const engine::Ref<ui::Text>& label, const std::string& s) {
    if (auto* t = label.Get()) t->text = s;
}

}  // namespace

bool KL_UIGameOverPanel::CarStillDrivable() {
    int index = prefs::PlayerPrefs::GetInt(KL_Consts::SELECTED_CAR, 0);
    return KL_API::OwnedVehicle(index) || KL_API::GetAvailableRentsVehicle(index) > 0;
}

void KL_UIGameOverPanel::Awake() {
    // The hook looks the panel up at each call instead of capturing this, so it keeps no pointer
    // to a panel that may be gone.
    KL_GamePlayHandler::hideLoseContent = [] {
        if (auto* panel = engine::FindObjectOfType<KL_UIGameOverPanel>())
            if (panel->loseContent) panel->loseContent->SetActive(false);
    };
}

void KL_UIGameOverPanel::OnEnable() {
    // Dropping earlier subscriptions first keeps one race end from being handled twice.
    Unsubscribe();
    wonSubscription_ = KL_GamePlayHandler::OnPlayerWon.Listen(
        [this](KL_PlayerHandler* p, const std::array<int, 4>& s) { KL_PlayerHandler_OnPlayerWon(p, s); });
    diedSubscription_ = KL_GamePlayHandler::OnPlayerDied.Listen(
        [this](KL_PlayerHandler* p) { KL_PlayerHandler_OnPlayerDied(p); });
}

void KL_UIGameOverPanel::OnDisable() {
    Unsubscribe();
}
void KL_UIGameOverPanel::OnDestroy() {
    Unsubscribe();
}

void KL_UIGameOverPanel::Unsubscribe() {
    wonSubscription_.Reset();
    diedSubscription_.Reset();
}

void KL_UIGameOverPanel::KL_PlayerHandler_OnPlayerDied(KL_PlayerHandler* player) {
    SetActive(loseContent, true);
    // The test is for exactly 0: with 0.01 s left, or with no player, the loss counts as a crash.
    const bool outOfTime = player && player->timeLeft == 0.0f;
    SetText(LoseText, outOfTime ? "OUT OF TIME!" : "YOU CRASHED!");
    SetActive(crashIcon, !outOfTime);
    SetActive(timeIcon, outOfTime);
    // This changes the label only. RestartOrBackToMenu asks the same question again at the click,
    // and that answer decides where the button leads.
    if (!CarStillDrivable()) SetText(playAgainText, "Menu");
}

void KL_UIGameOverPanel::RestartOrBackToMenu() {
    auto* gph = KL_GamePlayHandler::Instance();
    if (!gph) return;
    if (CarStillDrivable())
        gph->RestartGame();
    else
        gph->MainMenu();
}

void KL_UIGameOverPanel::KL_PlayerHandler_OnPlayerWon(KL_PlayerHandler* player,
                                                      const std::array<int, 4>& scores) {
    int64_t sum = 0;
    for (int s : scores) sum += s;
    // Summed in 64 bits and then limited to the int range, so huge amounts stop at the maximum
    // instead of wrapping to a negative total.
    totalPrice = engine::mathf::SaturateToInt(static_cast<double>(sum));
    multiplied_ = false;
    resultsShown_ = false;
    // An endless race reaches this handler through the win event even though it ends in a crash,
    // hence the loss wording.
    if (player && player->isEndlessMode) SetText(winOrLoseText, "YOU CRASHED!");
    // The tutorial is tested first, so a race flagged as both tutorial and bonus level offers no
    // multiplier.
    if (player && player->isTutorial) {
        SetActive(rewardButton, false);
        SetActive(rewardBonusButton, false);
    } else if (player && player->isBonusLevel) {
        SetActive(rewardButton, false);
        SetActive(rewardBonusButton, true);
    } else {
        SetActive(rewardBonusButton, false);
        SetActive(rewardButton, true);
    }
    // The coroutine outlives this call, so it gets the player as a Ref to check after its wait and
    // its own copy of the scores.
    StartCoroutine(DisplayResults(engine::Ref<KL_PlayerHandler>(player), scores));
}

engine::Coroutine KL_UIGameOverPanel::DisplayResults(engine::Ref<KL_PlayerHandler> player,
                                                     std::array<int, 4> scores) {
    co_await engine::WaitForSecondsRealtime{1};
    SetActive(winContent, true);
    // If the player is gone by now, the statistics keep their earlier text; the coin amounts below
    // come from the copy and are still written.
    if (auto* p = player.Get()) {
        SetText(totalScore, engine::FormatFixed(std::floor(p->score), 0));
        SetText(totalDistance, engine::FormatFixed(p->distance, 2));
        SetText(totalNearMiss, engine::FormatFixed(p->nearMisses, 0));
        SetText(totalOverspeed, engine::FormatFixed(p->highSpeedTotal, 1));
        SetText(totalOppositeDirection, engine::FormatFixed(p->opposideDirectionTotal, 1));
    }
    SetText(totalDistanceMoney, engine::FormatFixed(scores[0], 0));
    SetText(totalNearMissMoney, engine::FormatFixed(scores[1], 0));
    SetText(totalOverspeedMoney, engine::FormatFixed(scores[2], 0));
    SetText(totalOppositeDirectionMoney, engine::FormatFixed(scores[3], 0));
    SetText(totalMoney, std::to_string(totalPrice));
    gameObject()->BroadcastMessage("Animate", {}, false);
    gameObject()->BroadcastMessage("GetNumber", {}, false);
    // Releases an ExtraRewardResults that is waiting for the results.
    resultsShown_ = true;
    SetActive(nextButton, true);
}

void KL_UIGameOverPanel::ExtraReward(int multi) {
    auto* ads = KL_AdHandler::Instance();
    // A factor of 0 would make the payout below negative, as it is the total times multi - 1.
    if (!ads || multi < 1 || multiplied_) return;
    ads->WatchReward(reward_answer::For(this, [multi](KL_UIGameOverPanel& self, bool isReward) {
        // Checked again at the answer, because another video may have paid since this one was
        // requested.
        if (!isReward || self.multiplied_) return;
        self.multiplied_ = true;
        // Both states are noted before the buttons are hidden, so an undo restores just the offer
        // that was showing.
        const bool offered = self.rewardButton && self.rewardButton->activeSelf();
        const bool bonusOffered = self.rewardBonusButton && self.rewardBonusButton->activeSelf();
        SetActive(self.rewardButton, false);
        SetActive(self.rewardBonusButton, false);
        // The base total was credited before the win event, so only the difference is added: a
        // total of 500 with multi 3 adds 1000, making 1500 in all.
        KL_API::AddCurrency(engine::mathf::SaturateToInt(static_cast<double>(self.totalPrice) * (multi - 1)));
        // Shown only once saved; a reward that could not be saved leaves the offer as it was.
        engine::Ref<KL_UIGameOverPanel> ref(&self);
        prefs::Transaction::OnSaved([ref, multi] {
            if (auto* p = ref.Get()) p->StartCoroutine(p->ExtraRewardResults(multi));
        });
        prefs::Transaction::OnUndo([ref, offered, bonusOffered] {
            if (auto* p = ref.Get()) {
                // The flag is cleared along with restoring the buttons; otherwise ExtraReward
                // would refuse the next try.
                p->multiplied_ = false;
                SetActive(p->rewardButton, offered);
                SetActive(p->rewardBonusButton, bonusOffered);
            }
        });
    }));
}

void KL_UIGameOverPanel::RewardCoins(int multi) {
    // Adds the whole product, unlike ExtraReward: a total of 500 with multi 2 adds 1000 here, but
    // 500 there.
    KL_API::AddCurrency(engine::mathf::SaturateToInt(static_cast<double>(totalPrice) * multi));
}

engine::Coroutine KL_UIGameOverPanel::ExtraRewardResults(int multi) {
    co_await engine::WaitForSecondsRealtime{0.3f};
    // A video answered before the results were written waits for them, so the display can't
    // overwrite the multiplied total.
    if (!resultsShown_) co_await engine::WaitUntil{[this] { return resultsShown_; }};
    auto* anim = moneyAnim.Get();
    if (!anim) co_return;
    anim->endedAnimation = false;
    // Widened to 64 bits before multiplying, so a large total cannot overflow int on its way to
    // the display.
    anim->originalValue = static_cast<float>(static_cast<int64_t>(totalPrice) * multi);
    anim->SetEnabled(true);
    anim->Count();
}

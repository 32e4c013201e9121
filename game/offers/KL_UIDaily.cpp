#include "game/offers/KL_UIDaily.hpp"

#include <algorithm>
#include <string>

#include "game/data/KL_API.hpp"
#include "game/data/KL_Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Image.hpp"

using prefs::PlayerPrefs;

namespace {
const std::string kPriceIndex(KL_UIDaily::PRICE_INDEX);
const std::string kCompleted(KL_UIDaily::COMPLETED_FEATURE);
constexpr int kLastDay = KL_UIDaily::LAST_DAY;

void RestartStreak(KL_Time* time) {
    PlayerPrefs::SetInt(kPriceIndex, 0);
    time->SetTimeSignature(KL_UIDaily::DAILY_REWARD_TIME);
}

// A reward waits when the streak has a stamp from yesterday (calendar days, UTC), the feature is
// not over and the last claimed day is one that can be followed.
bool RewardWaiting(KL_Time* time) {
    if (PlayerPrefs::HasKey(kCompleted)) return false;
    if (!time->HasTimeSignature(KL_UIDaily::DAILY_REWARD_TIME)) return false;
    if (PlayerPrefs::GetInt(kPriceIndex, 0) >= kLastDay) return false;
    return time->GetPassedNetoDays(KL_UIDaily::DAILY_REWARD_TIME) == 1;
}
}  // namespace

bool KL_UIDaily::CalcWaitingForClaim() {
    if (PlayerPrefs::HasKey(kCompleted)) return false;
    KL_Time* time = KL_Time::Instance();
    // A stamp that is not a stored time (bad text, out of range) counts as no stamp. A last day of
    // 5 or more without the feature's end means the end was never written: the streak restarts
    // rather than handing out the car without five claims.
    if (time->HasTimeSignature(DAILY_REWARD_TIME) && PlayerPrefs::GetInt(kPriceIndex, 0) < kLastDay) {
        const int days = time->GetPassedNetoDays(DAILY_REWARD_TIME);
        if (days == 0) return false;
        if (days == 1) return true;
        if (days >= 2) {
            RestartStreak(time);
            return false;
        }
        // A clock set back before the stamp's day restarts the streak too.
    }
    RestartStreak(time);
    return false;
}

void KL_UIDaily::OnEnable() {
    claimedThisOpening_ = false;
    rewardOnOffer_ = RewardWaiting(KL_Time::Instance());
    currentIdx = PlayerPrefs::GetInt(kPriceIndex, 0) + 1;
    const int last = std::min<long long>(currentIdx, static_cast<long long>(items.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        engine::GameObject* tile = items[i].Get();
        if (!tile) continue;
        engine::Transform& t = tile->transform();
        engine::Transform* container = t.Find("Container Claim");
        engine::Transform* lock = t.Find("Container Claim/Icon Lock");
        engine::Transform* claimed = t.Find("Container Claim/Icon Claimed");
        auto* picture = tile->GetComponent<ui::Image>();
        const bool done = i < currentIdx;
        if (container) container->gameObject()->SetActive(done);
        if (lock) lock->gameObject()->SetActive(false);
        if (claimed) claimed->gameObject()->SetActive(done);
        if (picture) {
            if (done)
                picture->overrideSprite.reset();
            else
                picture->overrideSprite = currentSprite;
        }
    }
}

void KL_UIDaily::claim() {
    // The day and its reward are saved together, or neither is.
    prefs::Transaction save;
    prefs::Transaction::OnUndo([self = engine::Ref<KL_UIDaily>(this)] {
        if (auto* d = self.Get()) d->claimedThisOpening_ = false;
    });
    // One claim per opening, and only when a reward waited as the panel opened: a second press,
    // or a panel opened without one, grants nothing.
    if (claimedThisOpening_ || !rewardOnOffer_) return;
    if (PlayerPrefs::GetInt(kPriceIndex, 0) + 1 != currentIdx) return;
    KL_Time* time = KL_Time::Instance();
    claimedThisOpening_ = true;
    PlayerPrefs::SetInt(kPriceIndex, currentIdx);
    time->SetTimeSignature(DAILY_REWARD_TIME);
    if (currentIdx == kLastDay) {
        PlayerPrefs::SetInt(kCompleted, 1);
        KL_API::UnlockVehice(DAY_CAR);
    } else if (const int coins = CoinsOfDay(currentIdx); coins > 0) {
        KL_API::AddCurrency(coins);
    }
}

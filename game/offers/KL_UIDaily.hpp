#pragma once
// The five-day daily reward: on five calendar days in a row the player claims coins (days 1 to 4)
// and then a car (day 5), after which the feature is over. A day without a claim restarts it.
#include <string_view>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/ui/Sprite.hpp"

class KL_UIDaily : public engine::SceneInstance<KL_UIDaily> {
  public:
    // Time signature of the last claim or of the streak's start.
    static constexpr std::string_view DAILY_REWARD_TIME = "daily_reward";
    // The last claimed day, 0 (none yet) to 5.
    static constexpr std::string_view PRICE_INDEX = "price_index";
    // Present once day 5 has been claimed.
    static constexpr std::string_view COMPLETED_FEATURE = "completed_feature";

    // The reward schedule: coins on days 1 to 4, then catalogue car DAY_CAR on the last day,
    // which ends the feature.
    static constexpr int LAST_DAY = 5;
    static constexpr int DAY_CAR = 6;
    static constexpr int DAY_COINS[LAST_DAY] = {0, 10000, 15000, 20000, 25000};
    // The coins of `day`; 0 for the car's day and for any day outside the streak.
    static constexpr int CoinsOfDay(int day) { return day >= 1 && day < LAST_DAY ? DAY_COINS[day] : 0; }

    // The day tiles: tile d shows day d (0 to 5).
    std::vector<engine::Ref<engine::GameObject>> items;
    // Marks the tile of the day on offer.
    ui::Sprite currentSprite;
    // The day on offer, 1 to 5.
    int currentIdx = 0;

    // Whether a reward is waiting today; also starts the streak, or restarts it after a gap.
    static bool CalcWaitingForClaim();

    void claim();

    void OnEnable() override;

  private:
    // One claim per opening of the panel.
    bool claimedThisOpening_ = false;
    // Whether a reward waited when the panel opened: the claim pays that offer even when it is
    // pressed after midnight, when the clock alone would call the day missed.
    bool rewardOnOffer_ = false;
};

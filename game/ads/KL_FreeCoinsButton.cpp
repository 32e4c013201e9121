#include "game/ads/KL_FreeCoinsButton.hpp"

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"

void KL_FreeCoinsButton::FreeCoins(int coins) {
    // The answer may come after this button is gone, so it carries only the amount.
    KL_AdHandler::Instance()->WatchReward(reward_answer::Once([coins](bool isReward) {
        if (isReward) KL_API::AddCurrency(coins);
    }));
}

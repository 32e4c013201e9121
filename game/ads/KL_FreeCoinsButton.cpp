#include "game/ads/KL_FreeCoinsButton.hpp"

#include <memory>

#include "game/ads/KL_AdHandler.hpp"
#include "game/data/KL_API.hpp"

void KL_FreeCoinsButton::FreeCoins(int coins) {
    // The answer may come after this button is gone, so it carries only the amount. One video
    // pays once, however often its answer is repeated.
    auto paid = std::make_shared<bool>(false);
    KL_AdHandler::Instance()->WatchReward([coins, paid](bool isReward) {
        if (!isReward || *paid) return;
        *paid = true;
        KL_API::AddCurrency(coins);
    });
}

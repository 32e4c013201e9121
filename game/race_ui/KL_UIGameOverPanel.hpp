#pragma once
// The end-of-race panel: the loss view (why, the revive, play again or back to the menu) and the
// win view (the race's statistics and four coin amounts counting up, with a coin multiplier paid
// for by a rewarded video).
#include <array>
#include <cstdint>

#include "platform/engine/Engine.hpp"

class KL_PlayerHandler;
class KL_UICountAnimation;
namespace ui {
class Text;
}

class KL_UIGameOverPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> winContent;
    engine::Ref<engine::GameObject> loseContent;  // the race controller hides it at a revive
    engine::Ref<ui::Text> totalScore;
    engine::Ref<ui::Text> totalMoney;
    engine::Ref<ui::Text> totalDistance;
    engine::Ref<ui::Text> totalNearMiss;
    engine::Ref<ui::Text> totalOverspeed;
    engine::Ref<ui::Text> totalOppositeDirection;
    engine::Ref<ui::Text> totalDistanceMoney;
    engine::Ref<ui::Text> totalNearMissMoney;
    engine::Ref<ui::Text> totalOverspeedMoney;
    engine::Ref<ui::Text> totalOppositeDirectionMoney;
    engine::Ref<ui::Text> winOrLoseText;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> rewardButton;
    engine::Ref<engine::GameObject> rewardBonusButton;
    engine::Ref<KL_UICountAnimation> moneyAnim;
    int32_t totalPrice = 0;
    engine::Ref<ui::Text> LoseText;
    engine::Ref<engine::GameObject> crashIcon;
    engine::Ref<engine::GameObject> timeIcon;
    engine::Ref<ui::Text> playAgainText;

    void KL_PlayerHandler_OnPlayerWon(KL_PlayerHandler* player, const std::array<int, 4>& scores);
    void KL_PlayerHandler_OnPlayerDied(KL_PlayerHandler* player);

    void RestartOrBackToMenu();
    void ExtraReward(int multi);
    void RewardCoins(int multi);

    engine::Coroutine DisplayResults(engine::Ref<KL_PlayerHandler> player, std::array<int, 4> scores);
    engine::Coroutine ExtraRewardResults(int multi);

    // The selected car can still be driven: owned, or rented with drives left.
    static bool CarStillDrivable();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ENGINE_MESSAGES(engine::Msg("RestartOrBackToMenu", &KL_UIGameOverPanel::RestartOrBackToMenu),
                    engine::Msg("ExtraReward", &KL_UIGameOverPanel::ExtraReward),
                    engine::Msg("RewardCoins", &KL_UIGameOverPanel::RewardCoins))

  private:
    void Unsubscribe();
    engine::Subscription wonSubscription_;
    engine::Subscription diedSubscription_;
    // The multiplier is paid once per won race, however often the video answers.
    bool multiplied_ = false;
    bool resultsShown_ = false;
};

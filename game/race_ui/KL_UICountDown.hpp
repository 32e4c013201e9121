#pragma once
// Plays the countdown picture (the animator on this object, trigger "Count") when the race
// countdown starts.
#include "platform/engine/Engine.hpp"

class KL_UICountDown : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CountDownStarted();
    engine::Subscription countDownSubscription_;
};

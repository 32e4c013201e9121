#pragma once
// Offers for a car too weak for the level: each rewarded video gives an extra-time token, two
// nitro charges or one rented drive of a stronger car, and then starts the race.
#include "game/ads/KL_AdHandler.hpp"
#include "platform/engine/Engine.hpp"

class KL_UIUnderpowered : public engine::Component {
  public:
    void ExtraTime();
    void AddNOS();
    void RentCar();

  private:
    // Made once and reused for every press of their buttons.
    KL_AdHandler::RewardResult extraTimeResult_;
    KL_AdHandler::RewardResult nosResult_;
    KL_AdHandler::RewardResult rentResult_;
};

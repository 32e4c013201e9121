#pragma once
// Offers for a car too weak for the level: each rewarded video gives an extra-time token, two
// nitro charges or one rented drive of a stronger car, and then starts the race.
#include "platform/engine/Engine.hpp"

class KL_UIUnderpowered : public engine::Component {
  public:
    void ExtraTime();
    void AddNOS();
    void RentCar();
};

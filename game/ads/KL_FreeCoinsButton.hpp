#pragma once
// A button that pays coins for a rewarded video; the amount comes with each press.
#include "platform/engine/Engine.hpp"

class KL_FreeCoinsButton : public engine::Component {
  public:
    void FreeCoins(int coins);

    ENGINE_MESSAGES(engine::Msg("FreeCoins", &KL_FreeCoinsButton::FreeCoins))
};

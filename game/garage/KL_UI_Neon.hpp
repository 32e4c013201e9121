#pragma once
// A neon button: buys and fits neon `index` (0..5, or -1 for none) on the shown car.
#include <string>

#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"
#include "game/garage/SelectablePartButton.hpp"

class KL_UI_Neon : public SelectablePartButton<KL_VehicleUpgrade_NeonManager> {
  public:
    std::string key;  // the neon's bought key text, taken when enabled

    void OnEnable() override;

  protected:
    bool IsBought() override;
    const char* Ending() const override { return " more coins to purchase this neon"; }
};

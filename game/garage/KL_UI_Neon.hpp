#pragma once
// A neon button: buys and fits neon `index` (0..5, or -1 for none) on the shown car.
#include <string>

#include "game/garage/GarageItemButton.hpp"

class KL_VehicleUpgrade_NeonManager;

class KL_UI_Neon : public GarageItemButton {
  public:
    int index = 0;
    std::string key;  // the neon's bought key text, taken when enabled

    void OnEnable() override;

  protected:
    bool HasManager() override { return Manager() != nullptr; }
    bool ItemExists() override;
    bool IsBought() override;
    void Apply() override;
    const char* Ending() const override { return " more coins to purchase this neon"; }

  private:
    KL_VehicleUpgrade_NeonManager* Manager();
};

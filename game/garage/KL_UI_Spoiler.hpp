#pragma once
// A spoiler button: buys and fits spoiler `index` (-1 for none) on the shown car.
#include "game/garage/KL_VehicleUpgrade_SpoilerManager.hpp"
#include "game/garage/SelectablePartButton.hpp"

class KL_UI_Spoiler : public SelectablePartButton<KL_VehicleUpgrade_SpoilerManager> {
  protected:
    bool IsBought() override;
    const char* Ending() const override { return " more coins to purchase this spoiler"; }
};

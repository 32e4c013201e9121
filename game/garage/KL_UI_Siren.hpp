#pragma once
// A siren button: buys and fits siren `index` (-1 for none) on the shown car. A siren bought once
// stays bought, whichever siren is fitted later.
#include "game/garage/KL_VehicleUpgrade_SirenManager.hpp"
#include "game/garage/SelectablePartButton.hpp"

class KL_UI_Siren : public SelectablePartButton<KL_VehicleUpgrade_SirenManager> {
  protected:
    bool IsBought() override;
    const char* Ending() const override { return " more coins to purchase this siren"; }
};

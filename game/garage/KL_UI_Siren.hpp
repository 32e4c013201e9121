#pragma once
// A siren button: buys and fits siren `index` (-1 for none) on the shown car. A siren bought once
// stays bought, whichever siren is fitted later.
#include "game/garage/GarageItemButton.hpp"

class KL_VehicleUpgrade_SirenManager;

class KL_UI_Siren : public GarageItemButton {
  public:
    int index = 0;

  protected:
    bool HasManager() override { return Manager() != nullptr; }
    bool ItemExists() override;
    bool IsBought() override;
    void Apply() override;
    const char* Ending() const override { return " more coins to purchase this siren"; }

  private:
    KL_VehicleUpgrade_SirenManager* Manager();
};

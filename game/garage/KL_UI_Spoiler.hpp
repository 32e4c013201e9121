#pragma once
// A spoiler button: buys and fits spoiler `index` (-1 for none) on the shown car.
#include "game/garage/GarageItemButton.hpp"

class KL_VehicleUpgrade_SpoilerManager;

class KL_UI_Spoiler : public GarageItemButton {
  public:
    int index = 0;

  protected:
    bool HasManager() override { return Manager() != nullptr; }
    bool ItemExists() override;
    bool IsBought() override;
    void Apply() override;
    const char* Ending() const override { return " more coins to purchase this spoiler"; }

  private:
    KL_VehicleUpgrade_SpoilerManager* Manager();
};

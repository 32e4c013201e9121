#pragma once
// A decal button: buys decal material `index` (for every car) and puts it on the shown car's
// selected decal slot.
#include "game/garage/GarageItemButton.hpp"

class KL_VehicleUpgrade_DecalManager;

class KL_UI_SetDecal : public GarageItemButton {
  public:
    int index = 0;

    // The item control.
    void SetDecal() { Upgrade(); }

  protected:
    // The bought test needs no car; applying does.
    bool HasManager() override { return true; }
    bool ItemExists() override;
    bool IsBought() override;
    void Apply() override;
    void Paid() override;
    const char* Ending() const override { return " more coins to purchase this decal"; }

  private:
    KL_VehicleUpgrade_DecalManager* Manager();
};

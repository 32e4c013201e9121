#pragma once
// A wheel button: buys and fits wheel set `wheelIndex` of the wheel catalogue on the shown car.
// It charges the catalogue price its label shows.
#include "game/garage/GarageItemButton.hpp"

class KL_VehicleUpgrade_WheelManager;

class KL_UIModificationWheel : public GarageItemButton {
  public:
    int wheelIndex = 0;

  protected:
    bool HasManager() override;
    bool ItemExists() override;
    bool IsBought() override;
    void Apply() override;
    int Price() override;
    const char* Ending() const override { return " more coins to purchase this wheel"; }

  private:
    KL_VehicleUpgrade_WheelManager* Manager();
};

#pragma once
// A paint button: buys and paints `color` on the whole body of the shown car.
#include "game/garage/GarageItemButton.hpp"

class KL_VehicleUpgrade_PaintManager;

class KL_UI_Color : public GarageItemButton {
  public:
    engine::Color color{1, 1, 1, 1};

  protected:
    bool HasManager() override { return Manager() != nullptr; }
    bool ItemExists() override { return true; }
    bool IsBought() override;
    void Apply() override;
    const char* Ending() const override { return " more coins to purchase this paint"; }

  private:
    KL_VehicleUpgrade_PaintManager* Manager();
};

#pragma once
// The car's neon: at most one of six coloured glows under the car.
#include <string>

#include "game/garage/KL_VehicleUpgrade_Neon.hpp"
#include "game/garage/SelectablePartManager.hpp"

class KL_VehicleUpgrade_NeonManager : public SelectablePartManager<KL_VehicleUpgrade_Neon> {
  public:
    std::string red = "Neon_Red";
    std::string green = "Neon_Green";
    std::string blue = "Neon_Blue";
    std::string white = "Neon_White";
    std::string orange = "Neon_Orange";
    std::string yellow = "Neon_Yellow";

    // The bought key text of neon i: 0 red, 1 green, 2 blue, 3 yellow, 4 orange, 5 white;
    // empty for any other index.
    std::string KeyText(int i) const;
    std::string SelectionKey() const override { return "SelectedNeon"; }
    std::string BoughtKey(int i) const override { return KeyText(i); }
};

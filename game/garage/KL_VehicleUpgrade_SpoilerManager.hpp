#pragma once
// The car's spoiler: at most one of its spoilers on the boot, painted in the body colour.
#include <string>

#include "game/garage/KL_VehicleUpgrade_Spoiler.hpp"
#include "game/garage/SelectablePartManager.hpp"

class KL_VehicleUpgrade_SpoilerManager : public SelectablePartManager<KL_VehicleUpgrade_Spoiler> {
  public:
    std::string SelectionKey() const override { return "Spoiler"; }
    std::string BoughtKey(int i) const override { return "Spoiler" + std::to_string(i); }
};

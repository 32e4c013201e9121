#pragma once
// The car's siren: at most one light bar on the roof. Each siren bought is remembered on its own
// ("Siren" + index), so choosing another one never loses it.
#include <string>

#include "game/garage/KL_VehicleUpgrade_Siren.hpp"
#include "game/garage/SelectablePartManager.hpp"

class KL_VehicleUpgrade_SirenManager : public SelectablePartManager<KL_VehicleUpgrade_Siren> {
  public:
    std::string SelectionKey() const override { return "SelectedSiren"; }
    std::string BoughtKey(int i) const override {
        return i >= 0 ? "Siren" + std::to_string(i) : std::string();
    }
};

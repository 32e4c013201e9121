/*
 * Runs the steps the concrete upgrades share and calls their hooks for the rest. SetLevel changes
 * only the number in memory; the car and the store follow when UpdateStats is called.
 */
#include "game/garage/LevelUpgrade.hpp"

#include <string>

#include "game/garage/GarageKeys.hpp"
#include "game/garage/UpgradeLevels.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"

void LevelUpgrade::SetLevel(int level) {
    if (level >= 0 && level <= garage::kMaxLevel) _level = level;
}

vehicle::CarController* LevelUpgrade::Controller() {
    if (!carController) carController = GetComponentInParent<vehicle::CarController>();
    return carController.Get();
}

void LevelUpgrade::Initialize() {
    auto* car = Controller();
    if (!car) return;
    // Has to come before Apply, which overwrites the very values that are recorded here.
    TakeDefaults(*car);
    _level = garage::ReadLevel(garage::RootName(*this) + LevelKey(), _level);
    Apply(*car);
}

void LevelUpgrade::UpdateStats() {
    auto* car = Controller();
    if (!car || !HasDefaults()) return;
    Apply(*car);
    prefs::PlayerPrefs::SetInt(garage::RootName(*this) + LevelKey(), _level);
}

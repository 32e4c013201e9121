/*
 * Treats a spoiler as owned when its per-car key exists, and no spoiler as always owned.
 */
#include "game/garage/KL_UI_Spoiler.hpp"

#include "game/garage/GarageKeys.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

bool KL_UI_Spoiler::IsBought() {
    if (index == -1) return true;
    auto* m = PartManager();
    return m && prefs::PlayerPrefs::HasKey(garage::RootName(*m) + m->BoughtKey(index));
}

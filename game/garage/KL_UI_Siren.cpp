/*
 * Decides whether a siren is already owned.
 */
#include "game/garage/KL_UI_Siren.hpp"

#include "game/garage/GarageKeys.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

bool KL_UI_Siren::IsBought() {
    if (purchased || index == -1) return true;
    auto* m = PartManager();
    if (!m) return false;
    const std::string root = garage::RootName(*m);
    // Being the stored selection is enough without a bought key. The default -1 cannot match, as
    // that index returned earlier.
    return prefs::PlayerPrefs::GetInt(root + m->SelectionKey(), -1) == index ||
           prefs::PlayerPrefs::HasKey(root + m->BoughtKey(index));
}

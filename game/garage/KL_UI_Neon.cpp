/*
 * Ties a neon button to the key text its manager gives for the index.
 */
#include "game/garage/KL_UI_Neon.hpp"

#include "game/garage/GarageKeys.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

void KL_UI_Neon::OnEnable() {
    auto* m = PartManager();
    if (!m) return;
    if (index != -1) key = m->KeyText(index);
    CheckPurchase();
}

// No neon is free; an empty key counts as not bought.
bool KL_UI_Neon::IsBought() {
    if (index == -1) return true;
    auto* m = PartManager();
    return m && !key.empty() && prefs::PlayerPrefs::HasKey(garage::RootName(*m) + key);
}

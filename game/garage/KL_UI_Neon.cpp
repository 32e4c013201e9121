#include "game/garage/KL_UI_Neon.hpp"

#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

KL_VehicleUpgrade_NeonManager* KL_UI_Neon::Manager() {
    return engine::FindObjectOfType<KL_VehicleUpgrade_NeonManager>();
}

void KL_UI_Neon::OnEnable() {
    auto* m = Manager();
    if (!m) return;
    if (index != -1) key = m->KeyText(index);
    CheckPurchase();
}

bool KL_UI_Neon::ItemExists() {
    auto* m = Manager();
    return m && m->Selectable(index);
}

bool KL_UI_Neon::IsBought() {
    if (index == -1) return true;
    auto* m = Manager();
    return m && !key.empty() && prefs::PlayerPrefs::HasKey(garage::RootName(*m) + key);
}

void KL_UI_Neon::Apply() {
    if (auto* m = Manager()) m->Upgrade(index);
}

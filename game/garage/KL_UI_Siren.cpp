#include "game/garage/KL_UI_Siren.hpp"

#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_SirenManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

KL_VehicleUpgrade_SirenManager* KL_UI_Siren::Manager() {
    return engine::FindObjectOfType<KL_VehicleUpgrade_SirenManager>();
}

bool KL_UI_Siren::ItemExists() {
    auto* m = Manager();
    return m && m->Selectable(index);
}

bool KL_UI_Siren::IsBought() {
    if (purchased || index == -1) return true;
    auto* m = Manager();
    if (!m) return false;
    const std::string root = garage::RootName(*m);
    return prefs::PlayerPrefs::GetInt(root + "SelectedSiren", -1) == index ||
           prefs::PlayerPrefs::HasKey(root + "Siren" + std::to_string(index));
}

void KL_UI_Siren::Apply() {
    if (auto* m = Manager()) m->Upgrade(index);
}

#include "game/garage/KL_UI_Spoiler.hpp"

#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_SpoilerManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

KL_VehicleUpgrade_SpoilerManager* KL_UI_Spoiler::Manager() {
    return engine::FindObjectOfType<KL_VehicleUpgrade_SpoilerManager>();
}

bool KL_UI_Spoiler::ItemExists() {
    auto* m = Manager();
    return m && m->Selectable(index);
}

bool KL_UI_Spoiler::IsBought() {
    if (index == -1) return true;
    auto* m = Manager();
    return m && prefs::PlayerPrefs::HasKey(garage::RootName(*m) + "Spoiler" + std::to_string(index));
}

void KL_UI_Spoiler::Apply() {
    if (auto* m = Manager()) m->Upgrade(index);
}

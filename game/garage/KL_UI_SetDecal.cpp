/*
 * Sells decal materials and hands the chosen one to the shown car's decal manager.
 */
#include "game/garage/KL_UI_SetDecal.hpp"

#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

KL_VehicleUpgrade_DecalManager* KL_UI_SetDecal::Manager() {
    return engine::FindObjectOfType<KL_VehicleUpgrade_DecalManager>();
}

bool KL_UI_SetDecal::ItemExists() {
    auto* m = Manager();
    return m && m->CanSet(index);
}

// The key, for example "Decal_4", holds no car name, so one purchase counts for all cars.
bool KL_UI_SetDecal::IsBought() {
    return prefs::PlayerPrefs::HasKey("Decal_" + std::to_string(index));
}

// Writes the key that IsBought looks for.
void KL_UI_SetDecal::Paid() {
    prefs::PlayerPrefs::SetInt("Decal_" + std::to_string(index), 1);
}

void KL_UI_SetDecal::Apply() {
    if (auto* m = Manager()) m->SetDecalMaterial(index);
}

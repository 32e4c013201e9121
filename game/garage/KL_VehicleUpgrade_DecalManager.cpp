/*
 * Gathers the car's decal slots and routes a chosen material to the selected one.
 */
#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"

#include "game/garage/KL_VehicleUpgrade_Decal.hpp"

// Rebuilt from the child objects each time, inactive ones included; selectedIndex counts in the
// order they are found.
void KL_VehicleUpgrade_DecalManager::Collect() {
    decal.clear();
    for (auto* d : gameObject()->GetComponentsInChildren<KL_VehicleUpgrade_Decal>(true))
        decal.emplace_back(d);
}

void KL_VehicleUpgrade_DecalManager::Initialize() {
    Collect();
    for (auto& d : decal)
        if (auto* slot = d.Get()) slot->Initialize();
}

// Collects first, so the selected slot is tested against the slots present now.
bool KL_VehicleUpgrade_DecalManager::CanSet(int i) {
    Collect();
    return selectedIndex >= 0 && selectedIndex < static_cast<int>(decal.size()) && decal[selectedIndex] &&
           i >= -1 && i < static_cast<int>(materials.size());
}

void KL_VehicleUpgrade_DecalManager::SetDecalMaterial(int i) {
    if (!CanSet(i)) return;
    auto* slot = decal[selectedIndex].Get();
    // Set before UpdateDecal, which saves this field.
    slot->lastSelected = i;
    if (i != -1)
        slot->UpdateDecal(materials[i]);
    else
        slot->ClearDecal();
}

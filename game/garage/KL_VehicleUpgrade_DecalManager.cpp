#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"

#include "game/garage/KL_VehicleUpgrade_Decal.hpp"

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

void KL_VehicleUpgrade_DecalManager::SetDecalMaterial(int i) {
    Collect();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(decal.size())) return;
    if (i < -1 || i >= static_cast<int>(materials.size())) return;
    auto* slot = decal[selectedIndex].Get();
    if (!slot) return;
    slot->lastSelected = i;
    if (i != -1)
        slot->UpdateDecal(materials[i]);
    else
        slot->ClearDecal();
}

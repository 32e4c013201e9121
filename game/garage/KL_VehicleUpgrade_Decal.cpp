/*
 * Shows and stores the decal of one slot. Initialize restores the stored index, while UpdateDecal
 * and ClearDecal change the material and save the choice under the same key.
 */
#include "game/garage/KL_VehicleUpgrade_Decal.hpp"

#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Renderer.hpp"

KL_VehicleUpgrade_DecalManager* KL_VehicleUpgrade_Decal::Manager() {
    if (!decalManager) decalManager = GetComponentInParent<KL_VehicleUpgrade_DecalManager>();
    return decalManager.Get();
}

render::MeshRenderer* KL_VehicleUpgrade_Decal::Renderer() {
    if (!decalRenderer) decalRenderer = GetComponentInChildren<render::MeshRenderer>();
    return decalRenderer.Get();
}

void KL_VehicleUpgrade_Decal::Initialize() {
    auto* m = Manager();
    const int count = m ? static_cast<int>(m->materials.size()) : 0;
    // A stored material beyond the manager's list shows the slot empty.
    lastSelected = garage::StoredIndex(garage::RootName(*this) + gameObject()->name, count);
    if (lastSelected != -1) {
        UpdateDecal(m->materials[lastSelected]);
    } else if (auto* r = Renderer()) {
        if (m) r->SetMaterial(m->nullMaterial);
    }
}

// Saves lastSelected, not anything taken from the material, so the caller must set lastSelected to
// match before the call.
void KL_VehicleUpgrade_Decal::UpdateDecal(const render::MaterialPtr& mat) {
    if (auto* r = Renderer()) r->SetMaterial(mat);
    prefs::PlayerPrefs::SetInt(garage::RootName(*this) + gameObject()->name, lastSelected);
}

// Stores -1 but leaves lastSelected alone; SetDecalMaterial has already set it. Without a manager
// there is no empty material to show, so the renderer keeps its old one.
void KL_VehicleUpgrade_Decal::ClearDecal() {
    prefs::PlayerPrefs::SetInt(garage::RootName(*this) + gameObject()->name, -1);
    if (auto* r = Renderer())
        if (auto* m = Manager()) r->SetMaterial(m->nullMaterial);
}

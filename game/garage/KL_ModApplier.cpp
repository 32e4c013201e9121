/*
 * Looks up the car's garage managers on demand and tells them when to act. Awake hides the
 * spoilers, neons and sirens through their managers, and OnEnable then has each manager it finds
 * initialize itself. A manager the car lacks is skipped at both points, so a car need not carry
 * them all.
 */
#include "game/garage/KL_ModApplier.hpp"

#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"
#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"
#include "game/garage/KL_VehicleUpgrade_PaintManager.hpp"
#include "game/garage/KL_VehicleUpgrade_SirenManager.hpp"
#include "game/garage/KL_VehicleUpgrade_SpoilerManager.hpp"
#include "game/garage/KL_VehicleUpgrade_UpgradeManager.hpp"
#include "game/garage/KL_VehicleUpgrade_WheelManager.hpp"
#include "platform/vehicle/CarController.hpp"

namespace {
// Fills the caller's reference from the owner's children and returns the raw pointer. A failed
// search is not remembered, so the next call searches again; the result can be null and must be
// tested.
template <class T>
T* Find(engine::Ref<T>& kept, const engine::Component& owner) {
    if (!kept) kept = owner.GetComponentInChildren<T>();
    return kept.Get();
}
}  // namespace

// Searched with GetComponent on this same object, unlike the managers, which may sit on a child.
vehicle::CarController* KL_ModApplier::CarController() {
    if (!carController) carController = GetComponent<vehicle::CarController>();
    return carController.Get();
}
KL_VehicleUpgrade_UpgradeManager* KL_ModApplier::UpgradeManager() {
    return Find(upgradeManager, *this);
}
KL_VehicleUpgrade_PaintManager* KL_ModApplier::PaintManager() {
    return Find(paintManager, *this);
}
KL_VehicleUpgrade_WheelManager* KL_ModApplier::WheelManager() {
    return Find(wheelManager, *this);
}
KL_VehicleUpgrade_DecalManager* KL_ModApplier::DecalManager() {
    return Find(decalManager, *this);
}
KL_VehicleUpgrade_SpoilerManager* KL_ModApplier::SpoilerManager() {
    return Find(spoilerManager, *this);
}
KL_VehicleUpgrade_NeonManager* KL_ModApplier::NeonManager() {
    return Find(neonManager, *this);
}
KL_VehicleUpgrade_SirenManager* KL_ModApplier::SirenManager() {
    return Find(sirenManager, *this);
}

void KL_ModApplier::Awake() {
    // Every selectable part starts hidden; the enable step shows the chosen ones.
    if (auto* m = SpoilerManager()) m->DisableAll();
    if (auto* m = NeonManager()) m->DisableAll();
    if (auto* m = SirenManager()) m->DisableAll();
}

// Runs again at each enabling, so whatever Initialize does in a manager has to bear repetition.
void KL_ModApplier::OnEnable() {
    if (auto* m = SpoilerManager()) m->Initialize();
    if (auto* m = SirenManager()) m->Initialize();
    if (auto* m = NeonManager()) m->Initialize();
    if (auto* m = WheelManager()) m->Initialize();
    if (auto* m = PaintManager()) m->Initialize();
    if (auto* m = UpgradeManager()) m->Initialize();
    if (auto* m = DecalManager()) m->Initialize();
}

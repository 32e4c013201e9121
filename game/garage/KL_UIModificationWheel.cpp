/*
 * Supplies the wheel answers behind the item button: whether the set can be fitted, whether this
 * car owns it, what it costs and how it is put on.
 */
#include "game/garage/KL_UIModificationWheel.hpp"

#include "game/data/KL_Wheels.hpp"
#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_WheelManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

KL_VehicleUpgrade_WheelManager* KL_UIModificationWheel::Manager() {
    return engine::FindObjectOfType<KL_VehicleUpgrade_WheelManager>();
}

bool KL_UIModificationWheel::HasManager() {
    return Manager() != nullptr;
}

bool KL_UIModificationWheel::ItemExists() {
    return KL_VehicleUpgrade_WheelManager::Fittable(wheelIndex);
}

// Ownership is the mere presence of a key such as the car's root name plus "Wheel3"; its value is
// not read.
bool KL_UIModificationWheel::IsBought() {
    auto* m = Manager();
    return m && prefs::PlayerPrefs::HasKey(garage::RootName(*m) + "Wheel" + std::to_string(wheelIndex));
}

// The button's own price applies only when the catalogue is absent or the index lies outside it.
int KL_UIModificationWheel::Price() {
    auto* w = KL_Wheels::Instance();
    if (w && wheelIndex >= 0 && wheelIndex < static_cast<int>(w->wheels.size()))
        return w->wheels[wheelIndex].price;
    return price;
}

void KL_UIModificationWheel::Apply() {
    if (auto* m = Manager()) m->UpdateWheel(wheelIndex);
}

/*
 * Fits a wheel model from the catalogue to the car and remembers the choice under the car's root
 * name. Initialize leaves the work to CheckWheel, which waits for a fixed update before it reads
 * the stored index, while UpdateWheel stores and fits right away. Both ask Fittable first, because
 * Fit indexes the catalogue without a check of its own.
 */
#include "game/garage/KL_VehicleUpgrade_WheelManager.hpp"

#include "game/data/KL_Wheels.hpp"
#include "game/garage/GarageKeys.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Vehicles.hpp"

vehicle::CarController* KL_VehicleUpgrade_WheelManager::Controller() {
    if (!carController) carController = GetComponentInParent<vehicle::CarController>();
    return carController.Get();
}

bool KL_VehicleUpgrade_WheelManager::Fittable(int i) {
    auto* w = KL_Wheels::Instance();
    if (!w || i < 0 || i >= static_cast<int>(w->wheels.size())) return false;
    if (engine::Resources::HasTemplate(w->wheels[i].wheel)) return true;
    engine::Log::Error("KL_Wheels: wheels[" + std::to_string(i) + "].wheel \"" + w->wheels[i].wheel +
                       "\" is no wheel model");
    return false;
}

void KL_VehicleUpgrade_WheelManager::Initialize() {
    StartCoroutine(CheckWheel());
}

engine::Coroutine KL_VehicleUpgrade_WheelManager::CheckWheel() {
    co_await engine::WaitForFixedUpdate{};
    const int i = prefs::PlayerPrefs::GetInt(garage::RootName(*this) + "Wheel", -1);
    // Anything but a fittable record leaves the template's wheels on.
    if (i != -1 && Fittable(i)) Fit(i);
}

void KL_VehicleUpgrade_WheelManager::UpdateWheel(int i) {
    // Checked before the first write, so a bad index neither replaces the stored wheel nor marks
    // one bought.
    if (!Fittable(i)) return;
    const std::string root = garage::RootName(*this);
    prefs::PlayerPrefs::SetInt(root + "Wheel", i);
    // Choosing wheel 3 sets the "Wheel" key to 3 and the "Wheel3" key to 1; the second stays when
    // another set is chosen later.
    prefs::PlayerPrefs::SetInt(root + "Wheel" + std::to_string(i), 1);
    Fit(i);
}

void KL_VehicleUpgrade_WheelManager::Fit(int i) {
    auto* car = Controller();
    if (!car) return;
    vehicle::Vehicles::ChangeWheels(
        car, engine::Resources::LoadPrefab(KL_Wheels::Instance()->wheels[i].wheel), true);
}

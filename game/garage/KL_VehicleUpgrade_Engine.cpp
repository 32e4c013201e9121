#include "game/garage/KL_VehicleUpgrade_Engine.hpp"

#include <algorithm>

#include "game/garage/GarageKeys.hpp"
#include "game/garage/UpgradeLevels.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"

void KL_VehicleUpgrade_Engine::SetEngineLevel(int level) {
    if (level >= 0 && level <= garage::kMaxLevel) _engineLevel = level;
}

vehicle::CarController* KL_VehicleUpgrade_Engine::Controller() {
    if (!carController) carController = GetComponentInParent<vehicle::CarController>();
    return carController.Get();
}

void KL_VehicleUpgrade_Engine::Initialize() {
    auto* car = Controller();
    if (!car) return;
    if (auto* p = car->GetComponent<KL_PlayerHandler>())
        maxEngineAdditional = std::max(p->maxAdditionalTorque, 0.0f);
    _engineLevel = garage::ReadLevel(garage::RootName(*this) + "EngineLevel", _engineLevel);
    Apply();
}

void KL_VehicleUpgrade_Engine::Apply() {
    if (auto* car = Controller())
        car->additionalTorque = engine::mathf::Lerp(0, maxEngineAdditional, garage::Fraction(_engineLevel));
}

void KL_VehicleUpgrade_Engine::UpdateStats() {
    if (!Controller()) return;
    Apply();
    prefs::PlayerPrefs::SetInt(garage::RootName(*this) + "EngineLevel", _engineLevel);
}

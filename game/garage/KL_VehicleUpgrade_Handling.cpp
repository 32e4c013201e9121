#include "game/garage/KL_VehicleUpgrade_Handling.hpp"

#include "game/garage/GarageKeys.hpp"
#include "game/garage/UpgradeLevels.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/vehicle/CarController.hpp"

using engine::mathf::Clamp01;

void KL_VehicleUpgrade_Handling::SetHandlingLevel(int level) {
    if (level >= 0 && level <= garage::kMaxLevel) _handlingLevel = level;
}

vehicle::CarController* KL_VehicleUpgrade_Handling::Controller() {
    if (!carController) carController = GetComponentInParent<vehicle::CarController>();
    return carController.Get();
}

void KL_VehicleUpgrade_Handling::Initialize() {
    auto* car = Controller();
    if (!car) return;
    if (auto* p = car->GetComponent<KL_PlayerHandler>()) bestCOM = p->bestHandlingCOM;
    if (!defCOMTaken)
        if (auto* com = car->COM.Get()) {
            defCOM = com->transform().localPosition();
            defCOMTaken = true;
        }
    if (defHandlingLinear == -1) {
        defHandlingLinear = car->steerHelperLinearVelStrength;
        defHandlingAngular = car->steerHelperAngularVelStrength;
    }
    _handlingLevel = garage::ReadLevel(garage::RootName(*this) + "HandlingLevel", _handlingLevel);
    Apply();
}

void KL_VehicleUpgrade_Handling::Apply() {
    auto* car = Controller();
    if (!car || defHandlingLinear == -1) return;
    const float t = garage::Fraction(_handlingLevel);
    // Without a centre-of-mass object or a marker the centre of mass stays where it is.
    auto* com = car->COM.Get();
    auto* best = bestCOM.Get();
    if (com && best && defCOMTaken) {
        engine::Transform& ct = com->transform();
        engine::Vector3 target = best->transform().position();
        if (engine::Transform* parent = ct.parent()) target = parent->InverseTransformPoint(target);
        ct.SetLocalPosition(engine::Lerp(defCOM, target, t));
    }
    car->steerHelperLinearVelStrength = Clamp01(defHandlingLinear + _handlingLevel * 0.05f);
    car->steerHelperAngularVelStrength = Clamp01(defHandlingAngular + _handlingLevel * 0.05f);
    car->extraSteering = static_cast<float>(_handlingLevel) / 5.0f;
}

void KL_VehicleUpgrade_Handling::UpdateStats() {
    if (!Controller() || defHandlingLinear == -1) return;
    Apply();
    prefs::PlayerPrefs::SetInt(garage::RootName(*this) + "HandlingLevel", _handlingLevel);
}

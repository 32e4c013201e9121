/*
 * Records the car's original centre of mass and steering helper strengths, then derives the
 * upgraded values from those originals. Apply can therefore run repeatedly without the effect
 * building up.
 */
#include "game/garage/KL_VehicleUpgrade_Handling.hpp"

#include "game/garage/UpgradeLevels.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/vehicle/CarController.hpp"

using engine::mathf::Clamp01;

void KL_VehicleUpgrade_Handling::TakeDefaults(vehicle::CarController& car) {
    if (auto* p = car.GetComponent<KL_PlayerHandler>()) bestCOM = p->bestHandlingCOM;
    if (!defCOMTaken)
        if (auto* com = car.COM.Get()) {
            defCOM = com->transform().localPosition();
            defCOMTaken = true;
        }
    // -1 marks values not yet taken; reading them again after an upgrade would count the bonus
    // twice.
    if (defHandlingLinear == -1) {
        defHandlingLinear = car.steerHelperLinearVelStrength;
        defHandlingAngular = car.steerHelperAngularVelStrength;
    }
}

void KL_VehicleUpgrade_Handling::Apply(vehicle::CarController& car) {
    if (!HasDefaults()) return;
    const int level = Level();
    const float t = garage::Fraction(level);
    // Without a centre-of-mass object or a marker the centre of mass stays where it is.
    auto* com = car.COM.Get();
    auto* best = bestCOM.Get();
    if (com && best && defCOMTaken) {
        engine::Transform& ct = com->transform();
        engine::Vector3 target = best->transform().position();
        // The marker's world position is brought into the parent's space, where defCOM was
        // measured; without a parent, world and local space coincide.
        if (engine::Transform* parent = ct.parent()) target = parent->InverseTransformPoint(target);
        ct.SetLocalPosition(engine::Lerp(defCOM, target, t));
    }
    // Each level adds 0.05, so a default of 0.2 at level 3 becomes 0.35, limited to 1.
    car.steerHelperLinearVelStrength = Clamp01(defHandlingLinear + level * 0.05f);
    car.steerHelperAngularVelStrength = Clamp01(defHandlingAngular + level * 0.05f);
    car.extraSteering = static_cast<float>(level) / 5.0f;
}

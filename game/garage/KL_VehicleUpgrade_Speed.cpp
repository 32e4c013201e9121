/*
 * Turns the speed level into top speed, engine RPM, shift-up RPM and gear speeds on the car's
 * controller. TakeDefaults has to run first: Apply does nothing until the gears are recorded.
 * Apply works from those recorded values and not from the controller's current ones, so applying a
 * level twice does not add the raise twice.
 */
#include "game/garage/KL_VehicleUpgrade_Speed.hpp"

#include <algorithm>

#include "game/garage/UpgradeLevels.hpp"
#include "game/player/KL_PlayerHandler.hpp"

void KL_VehicleUpgrade_Speed::TakeDefaults(vehicle::CarController& car) {
    // -1 means not taken yet. A second Initialize keeps the first values, since the controller may
    // hold upgraded ones by then.
    if (defSpeed == -1) defSpeed = car.maxspeed;
    if (defRPM == -1) defRPM = car.maxEngineRPM;
    if (defShiftRPM == -1) defShiftRPM = car.gearShiftUpRPM;
    if (!defGears) defGears = car.gears;
    if (auto* p = car.GetComponent<KL_PlayerHandler>()) {
        maxSpeed = p->maxSpeed;
        maxRPM = p->maxRPM;
    }
    // Caps below the car's own values would make an upgrade slow it down.
    maxSpeed = std::max(maxSpeed, defSpeed);
    maxRPM = std::max(maxRPM, defRPM);
}

void KL_VehicleUpgrade_Speed::Apply(vehicle::CarController& car) {
    if (!defGears) return;
    const int level = Level();
    const float t = garage::Fraction(level);
    car.maxspeed = engine::mathf::Lerp(defSpeed, maxSpeed, t);
    car.maxEngineRPM = engine::mathf::Lerp(defRPM, maxRPM, t);
    const float target = defShiftRPM + (maxRPM - defRPM) * static_cast<float>(level) / 5.0f;
    car.gearShiftUpRPM = engine::mathf::Lerp(defShiftRPM, target, t);
    // The top gear takes the whole rise and the first none; a box of one gear is its top gear.
    const int n = static_cast<int>(car.gears.size());
    const float d = car.maxspeed - defSpeed;
    for (int i = 0; i < n && i < static_cast<int>(defGears->size()); ++i) {
        // With defSpeed 200, maxSpeed 280 and level 3, d is 48; the third of five gears gets a
        // share of 24 and x is 14.4, so a gear speed of 100 becomes 114.
        const float share = n > 1 ? d * static_cast<float>(i) / static_cast<float>(n - 1) : d;
        const float x = share * static_cast<float>(level) / 5.0f;
        car.gears[i].maxSpeed = static_cast<int>((*defGears)[i].maxSpeed + x);
        car.gears[i].targetSpeedForNextGear = static_cast<int>((*defGears)[i].targetSpeedForNextGear + x);
    }
}

void KL_VehicleUpgrade_Speed::Update() {
    if (auto* car = Controller()) {
        if (maxSpeed < car->maxspeed) maxSpeed = car->maxspeed;
        if (maxRPM < car->maxEngineRPM) maxRPM = car->maxEngineRPM;
    }
}

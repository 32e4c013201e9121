/*
 * Wraps the car package in free functions, so that race code can work with forward-declared car
 * and wheel types. Both spawn functions find the controller on their template and share SpawnFrom,
 * which fixes the start state of the new car. The rest read or write one field or pass a call on,
 * and they keep no state of their own.
 */
#include "game/player/PlayerCarLink.hpp"

#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "platform/vehicle/WheelCollider.hpp"

namespace player_car {

namespace {
// Through the car package: a copy of the template the controller belongs to, registered as the
// player's vehicle, not controllable, engine running.
engine::GameObject* SpawnFrom(vehicle::CarController* templateCar, const engine::Vector3& pos,
                              const engine::Quaternion& rot) {
    auto* car = vehicle::Vehicles::Spawn(templateCar, pos, rot, true, false, true);
    // The package hands back the controller; callers get the object that carries it, or null when
    // nothing was spawned.
    return car ? car->gameObject() : nullptr;
}
}  // namespace

engine::GameObject* Spawn(const engine::Prefab& prefab, const engine::Vector3& pos,
                          const engine::Quaternion& rot) {
    return SpawnFrom(prefab.GetComponent<vehicle::CarController>(), pos, rot);
}

engine::GameObject* SpawnCopy(engine::GameObject& car, const engine::Vector3& pos,
                              const engine::Quaternion& rot) {
    return SpawnFrom(car.GetComponent<vehicle::CarController>(), pos, rot);
}

engine::Ref<vehicle::CarController> FindController(engine::GameObject& car) {
    return car.GetComponent<vehicle::CarController>();
}
// The value is passed on without conversion, so the package's speed field must already be in the
// unit callers expect.
float SpeedKmh(const vehicle::CarController& c) {
    return c.speed;
}
bool EngineRunning(const vehicle::CarController& c) {
    return c.engineRunning;
}
// This writes the flag alone, while StartEngine goes through the car's own method.
void SetEngineRunning(vehicle::CarController& c, bool running) {
    c.engineRunning = running;
}
void StartEngine(vehicle::CarController& c) {
    c.StartEngine();
}
// The switch goes through the package's Vehicles instead of writing canControl, the field that
// CanControl reads.
void SetControl(vehicle::CarController& c, bool canControl) {
    vehicle::Vehicles::SetControl(&c, canControl);
}
bool CanControl(const vehicle::CarController& c) {
    return c.canControl;
}
// The number is cast without a range check, so callers must pass a value that IndicatorsOn knows,
// such as kIndicatorsOff or kHazard.
void SetIndicators(vehicle::CarController& c, int state) {
    c.indicatorsOn = static_cast<vehicle::IndicatorsOn>(state);
}
int Indicators(const vehicle::CarController& c) {
    return static_cast<int>(c.indicatorsOn);
}
float NormalDrag(const vehicle::CarController& c) {
    return c.normalDrag;
}
void SetLowBeams(vehicle::CarController& c, bool on) {
    c.lowBeamHeadLightsOn = on;
}
bool LowBeams(const vehicle::CarController& c) {
    return c.lowBeamHeadLightsOn;
}
engine::GameObject* Driver(vehicle::CarController& c) {
    return c.driver.Get();
}
void LoadStoredTuning(vehicle::CarController& c) {
    vehicle::Vehicles::LoadStats(&c);
}

// The pointers are plain and own nothing, so they must not be used after the car is destroyed.
std::vector<vehicle::WheelCollider*> Wheels(engine::GameObject& car, bool includeInactive) {
    return car.GetComponentsInChildren<vehicle::WheelCollider>(includeInactive);
}
float WheelRadius(const vehicle::WheelCollider& w) {
    return w.radius;
}
float SuspensionTravel(const vehicle::WheelCollider& w) {
    return w.suspensionDistance;
}
void SetForceAppPoint(vehicle::WheelCollider& w, float metres) {
    w.forceAppPointDistance = metres;
}
float ForceAppPoint(const vehicle::WheelCollider& w) {
    return w.forceAppPointDistance;
}
engine::Vector3 WheelPosition(const vehicle::WheelCollider& w) {
    return w.gameObject()->transform().position();
}

// The test is on the whole hierarchy: a bomb that is switched on under a switched-off parent still
// counts as absent, and the result is null.
engine::GameObject* FindBomb(engine::GameObject& car) {
    auto* t = car.transform().Find("Bomb");
    return (t && t->gameObject()->activeInHierarchy()) ? t->gameObject() : nullptr;
}

}  // namespace player_car

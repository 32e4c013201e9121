#pragma once
// What the race rules use of the car-controller package, in one place: spawning the player car,
// its control switch, engine flag, indicators, beams, speed and wheels.
#include <vector>

#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
class WheelCollider;
}  // namespace vehicle

namespace player_car {

inline constexpr int kIndicatorsOff = 0;
inline constexpr int kHazard = 3;  // every indicator at once

// The new car's root object, its creation and enable steps done; registered as the player's
// vehicle, not controllable, engine running. Null (with an error line) when the template is no car
// of the car package.
engine::GameObject* Spawn(const engine::Prefab& prefab, const engine::Vector3& pos,
                          const engine::Quaternion& rot);
// The same from a car already in the scene, used as the template: the copy is made from the
// template its controller was built from.
engine::GameObject* SpawnCopy(engine::GameObject& car, const engine::Vector3& pos,
                              const engine::Quaternion& rot);

engine::Ref<vehicle::CarController> FindController(engine::GameObject& car);
float SpeedKmh(const vehicle::CarController& c);
bool EngineRunning(const vehicle::CarController& c);
void SetEngineRunning(vehicle::CarController& c, bool running);
void StartEngine(vehicle::CarController& c);
void SetControl(vehicle::CarController& c, bool canControl);
bool CanControl(const vehicle::CarController& c);
void SetIndicators(vehicle::CarController& c, int state);
int Indicators(const vehicle::CarController& c);
float NormalDrag(const vehicle::CarController& c);
void SetLowBeams(vehicle::CarController& c, bool on);
bool LowBeams(const vehicle::CarController& c);
engine::GameObject* Driver(vehicle::CarController& c);
void LoadStoredTuning(vehicle::CarController& c);

std::vector<vehicle::WheelCollider*> Wheels(engine::GameObject& car, bool includeInactive);
float WheelRadius(const vehicle::WheelCollider& w);
float SuspensionTravel(const vehicle::WheelCollider& w);
void SetForceAppPoint(vehicle::WheelCollider& w, float metres);
float ForceAppPoint(const vehicle::WheelCollider& w);
engine::Vector3 WheelPosition(const vehicle::WheelCollider& w);

// The bomb's object among the car's children, if there is an active one.
engine::GameObject* FindBomb(engine::GameObject& car);

}  // namespace player_car

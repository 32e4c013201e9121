#include "game/player/PlayerCarLink.hpp"

// Until the car-controller package lands, a player car is its template's copy with no controller:
// the race rules then keep the speed they are given and touch no engine, lights or wheels.

namespace player_car {

engine::GameObject* Spawn(const engine::Prefab& prefab, const engine::Vector3& pos, const engine::Quaternion& rot) {
    return engine::Instantiate(prefab, pos, rot);
}

engine::GameObject* SpawnCopy(engine::GameObject& car, const engine::Vector3& pos, const engine::Quaternion& rot) {
    // A scene car is raced where the spawn point is.
    car.transform().SetPositionAndRotation(pos, rot);
    return &car;
}

engine::Ref<vehicle::CarController> FindController(engine::GameObject&) { return {}; }
float SpeedKmh(const vehicle::CarController&) { return 0; }
bool EngineRunning(const vehicle::CarController&) { return false; }
void SetEngineRunning(vehicle::CarController&, bool) {}
void StartEngine(vehicle::CarController&) {}
void SetControl(vehicle::CarController&, bool) {}
bool CanControl(const vehicle::CarController&) { return false; }
void SetIndicators(vehicle::CarController&, int) {}
int Indicators(const vehicle::CarController&) { return kIndicatorsOff; }
float NormalDrag(const vehicle::CarController&) { return 0; }
void SetLowBeams(vehicle::CarController&, bool) {}
bool LowBeams(const vehicle::CarController&) { return false; }
engine::GameObject* Driver(vehicle::CarController&) { return nullptr; }
void LoadStoredTuning(vehicle::CarController&) {}

std::vector<vehicle::WheelCollider*> Wheels(engine::GameObject&, bool) { return {}; }
float WheelRadius(const vehicle::WheelCollider&) { return 0; }
float SuspensionTravel(const vehicle::WheelCollider&) { return 0; }
void SetForceAppPoint(vehicle::WheelCollider&, float) {}
float ForceAppPoint(const vehicle::WheelCollider&) { return 0; }
engine::Vector3 WheelPosition(const vehicle::WheelCollider&) { return engine::Vector3(0); }

engine::GameObject* FindBomb(engine::GameObject& car) {
    auto* t = car.transform().Find("Bomb");
    return (t && t->gameObject()->activeInHierarchy()) ? t->gameObject() : nullptr;
}

}  // namespace player_car

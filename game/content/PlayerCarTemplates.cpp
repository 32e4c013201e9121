#include "game/content/PlayerCarTemplates.hpp"

#include <algorithm>

#include "game/content/Layers.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/player/KL_Bomb.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/render/Light.hpp"
#include "platform/engine/Engine.hpp"

namespace content {

vehicle::CarSpec PlayerCarSpec(const std::string& name, const CarHandling::Car& h) {
    vehicle::CarSpec s;
    s.name = name;
    s.layer = kLayerPlayer;
    s.mass = h.massKg;
    s.bodySize = engine::Vector3(h.size.x, std::max(0.9f, h.size.y - 0.35f), h.size.z);
    s.wheelBase = h.size.z * 0.62f;
    s.track = h.size.x - 0.22f;
    s.wheelRadius = h.style == "suv" ? 0.38f : 0.34f;
    s.engineTorque = h.engineTorqueNm;
    s.brakeTorque = h.brakeTorqueNm;
    s.maxspeed = h.topSpeedKmh;
    s.steerAngle = h.maxSteerAngle;
    s.drive = (h.style == "hatchback" || h.style == "wagon") ? 1
              : (h.style == "super" || h.style == "suv")     ? 2
                                                             : 0;
    s.gearCount = h.topSpeedKmh > 260 ? 7 : 6;
    return s;
}

namespace {

void BuildPlayerCar(engine::GameObject& root, const std::string& name, const CarHandling::Car& h) {
    const vehicle::CarSpec spec = PlayerCarSpec(name, h);
    vehicle::BuildCar(root, spec);
    // The bomb of bomb races sits on the boot lid, with its blinking lamp; off in other races.
    auto* bomb = engine::CreateGameObject("Bomb", &root.transform());
    bomb->layer = root.layer;
    bomb->transform().SetLocalPosition(
        engine::Vector3(0, spec.bodyBottom + spec.bodySize.y + 0.1f, -spec.bodySize.z * 0.35f));
    auto* lamp = bomb->AddComponent<render::Light>(render::LightType::Point);
    lamp->color = engine::Color(1, 0.1f, 0.05f, 1);
    lamp->range = 3;
    lamp->intensity = 0;
    bomb->AddComponent<KL_Bomb>();
    // Spawning copies the template the controller names.
    if (auto* car = root.GetComponent<vehicle::CarController>())
        car->source = engine::Resources::LoadPrefab("Player Vehicles/" + name);
    auto* p = root.AddComponent<KL_PlayerHandler>();
    // Bigger cars sit the camera further back and higher.
    p->cameraDistanceAdd = (h.size.z - 4.2f) * 1.2f;
    p->cameraHeightAdd = (h.size.y - 1.4f) * 1.5f;
    p->cameraRotationAdd = h.style == "super" ? -1.5f : 0.0f;
    p->cameraShakeThresholdAdd = (h.topSpeedKmh - 200) * 0.25f;
    // Upgrade caps: what the garage's last level reaches.
    p->maxAdditionalTorque = h.engineTorqueNm * 0.6f;
    p->maxBrakeTorque = h.brakeTorqueNm * 1.5f;
    p->maxSpeed = h.topSpeedKmh * 1.2f;
    p->maxRPM = h.topSpeedKmh > 260 ? 8500 : 7500;
    auto* best = engine::CreateGameObject("Best Handling COM", &root.transform());
    best->transform().SetLocalPosition(engine::Vector3(0, 0.35f, 0.1f));
    auto* ideal = engine::CreateGameObject("Ideal Handling COM", &root.transform());
    ideal->transform().SetLocalPosition(engine::Vector3(0, 0.45f, 0.05f));
    p->bestHandlingCOM = best;
    p->idealHandlingCOM = ideal;
}

}  // namespace

void RegisterPlayerCarTemplates() {
    auto handling = engine::Resources::Load<CarHandling>("CarHandling");
    auto* cars = KL_PlayerCars::Instance();
    if (!cars) return;
    for (const auto& car : cars->cars) {
        CarHandling::Car h;
        if (handling) {
            auto it = handling->cars.find(car.playerCar);
            if (it != handling->cars.end()) h = it->second;
        }
        std::string name = car.playerCar;
        engine::Resources::RegisterTemplate("Player Vehicles/" + name, [name, h](engine::GameObject& root) {
            BuildPlayerCar(root, name, h);
        });
    }
}

}  // namespace content

#pragma once
// A race on an empty test scene with a small player car: a body, a centre-of-mass marker, a hood
// marker, a bomb and the car package's controller without wheels, so its speed is what the test
// sets. Traffic boxes stand on the settings' traffic layer.
#include <string>

#include "game/content/Layers.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/player/KL_Bomb.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Light.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/HoodCamera.hpp"
#include "tests/game/race/RaceTestScene.hpp"

namespace near_test {

struct CarOptions {
    bool hoodMarker = true;
    float distanceAdd = 0, heightAdd = 0, rotationAdd = 0, shakeAdd = 0;
};

inline void RegisterTestCars(const CarOptions& o = {}) {
    auto* cars = KL_PlayerCars::Instance();
    if (!cars) return;
    for (auto& c : cars->cars) {
        const std::string path = "Player Vehicles/" + c.playerCar;
        engine::Resources::RegisterTemplate(path, [o, path](engine::GameObject& root) {
            root.layer = content::kLayerPlayer;
            auto* rb = root.AddComponent<physics::Rigidbody>();
            rb->SetMass(1200);
            rb->SetUseGravity(false);
            rb->SetIsKinematic(true);
            auto* body = engine::CreateGameObject("Body", &root.transform());
            body->layer = content::kLayerPlayer;
            body->transform().SetLocalPosition(engine::Vector3(0, 0.8f, 0));
            body->AddComponent<physics::BoxCollider>()->SetSize(engine::Vector3(1.8f, 1.2f, 4.4f));
            auto* com = engine::CreateGameObject("COM", &root.transform());
            com->transform().SetLocalPosition(engine::Vector3(0, 0.6f, 0));
            if (o.hoodMarker) {
                auto* hood = engine::CreateGameObject("Hood Camera", &root.transform());
                hood->transform().SetLocalPosition(engine::Vector3(0, 1.5f, 0.4f));
                hood->AddComponent<vehicle::HoodCamera>();
            }
            auto* bomb = engine::CreateGameObject("Bomb", &root.transform());
            bomb->AddComponent<render::Light>(render::LightType::Point);
            bomb->AddComponent<KL_Bomb>();
            auto* car = root.AddComponent<vehicle::CarController>();
            car->source = engine::Resources::LoadPrefab(path);
            auto* p = root.AddComponent<KL_PlayerHandler>();
            p->cameraDistanceAdd = o.distanceAdd;
            p->cameraHeightAdd = o.heightAdd;
            p->cameraRotationAdd = o.rotationAdd;
            p->cameraShakeThresholdAdd = o.shakeAdd;
        });
    }
}

inline int TrafficLayer() {
    return KL_KorvelProperties::Instance()->TrafficLayer();
}

// Answers the forward ray's flash the way a traffic car does.
class LaneChangeCounter : public engine::Component {
  public:
    int calls = 0;
    void ChangeLines() { ++calls; }
    ENGINE_MESSAGES(engine::Msg("ChangeLines", &LaneChangeCounter::ChangeLines))
};

// A parked traffic car: a box on the traffic layer.
inline engine::GameObject* TrafficBox(const engine::Vector3& at, bool trigger = false, int layer = -1) {
    auto* go = engine::CreateGameObject("Traffic Car");
    go->layer = layer >= 0 ? layer : TrafficLayer();
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<physics::BoxCollider>();
    box->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
    box->SetIsTrigger(trigger);
    go->AddComponent<LaneChangeCounter>();
    return go;
}

}  // namespace near_test

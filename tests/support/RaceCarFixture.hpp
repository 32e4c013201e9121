#pragma once
// The player car and race camera rig for race tests, made the way the game makes them: every
// "Player Vehicles/" template is a car of the car package (body, centre-of-mass marker, hood
// marker, bomb, controller, race record) that spawns from its own template, and the rig is the
// race scene's camera, shake and main camera. The car has no wheels and its body is held by the
// test (kinematic): it stays where the test places it, and the controller reads the speed the
// test gives it. `Drive` lets the body fly on under physics instead.
#include <string>

#include "game/data/KL_PlayerCars.hpp"
#include "game/data/Layers.hpp"
#include "game/player/KL_Bomb.hpp"
#include "game/player/KL_CarCamera.hpp"
#include "game/player/KL_CarCameraShake.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/HoodCamera.hpp"

namespace race_car {

struct CarOptions {
    bool hoodMarker = true;
    float distanceAdd = 0, heightAdd = 0, rotationAdd = 0, shakeAdd = 0;
};

// Registers the car under every catalogue car's template name.
inline void RegisterCars(const CarOptions& o = {}) {
    auto* cars = KL_PlayerCars::Instance();
    if (!cars) return;
    for (auto& c : cars->cars) {
        const std::string path = "Player Vehicles/" + c.playerCar;
        engine::Resources::RegisterTemplate(path, [o, path](engine::GameObject& root) {
            root.layer = kLayerPlayer;
            auto* rb = root.AddComponent<physics::Rigidbody>();
            rb->SetMass(1200);
            rb->SetUseGravity(false);
            rb->SetIsKinematic(true);
            auto* body = engine::CreateGameObject("Body", &root.transform());
            body->layer = kLayerPlayer;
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

// The car's speedometer reads `kmh` from now on, and its race record sees it this frame too.
inline void SetSpeed(KL_PlayerHandler& p, float kmh) {
    if (auto* car = p.CarController()) car->speed = kmh;
    p.speed = kmh;
}

// Puts the car at `pos`, its body with it.
inline void Place(KL_PlayerHandler& p, const engine::Vector3& pos) {
    if (auto* rb = p.Rigid())
        rb->SetPosition(pos);
    else
        p.transform().SetPosition(pos);
}

// Lets the body go: it flies straight on at this velocity, without gravity.
inline void Drive(KL_PlayerHandler& p, const engine::Vector3& metresPerSecond) {
    auto* rb = p.Rigid();
    if (!rb) return;
    rb->SetIsKinematic(false);
    rb->SetVelocity(metresPerSecond);
}

// Keeps the body under physics but frozen in place: the race rules treat it as a driven car (they
// put it back on the road), and it stays wherever it is placed.
inline void Freeze(KL_PlayerHandler& p) {
    auto* rb = p.Rigid();
    if (!rb) return;
    rb->SetIsKinematic(false);
    rb->SetConstraints(physics::kFreezeAll);
}

struct CameraRig {
    KL_CarCamera* rig = nullptr;
    KL_CarCameraShake* shake = nullptr;
    render::Camera* camera = nullptr;
};

// The race camera rig: the rig follows the car, its shake child trembles, the main camera sits on it.
inline CameraRig BuildCameraRig(int switchCount = 1) {
    CameraRig r;
    auto* go = engine::CreateGameObject("Race Camera");
    r.rig = go->AddComponent<KL_CarCamera>();
    r.rig->cameraSwitchCount = switchCount;
    auto* s = engine::CreateGameObject("Camera Shake", &go->transform());
    r.shake = s->AddComponent<KL_CarCameraShake>();
    auto* c = engine::CreateGameObject("Main Camera", &s->transform());
    c->tag = "MainCamera";
    r.camera = c->AddComponent<render::Camera>();
    return r;
}

}  // namespace race_car

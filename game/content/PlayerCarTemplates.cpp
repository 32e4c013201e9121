#include "game/content/PlayerCarTemplates.hpp"

#include <algorithm>

#include "game/content/GarageParts.hpp"
#include "game/content/Layers.hpp"
#include "game/content/RaceEffects.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/garage/KL_VehicleUpgrade_Siren.hpp"
#include "game/player/KL_Bomb.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/traffic/KL_LightBox.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/vehicle/CarLight.hpp"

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

// The body shape for a catalogue style, sized to the car.
render::meshes::CarShape BodyShape(const CarHandling::Car& h, const vehicle::CarSpec& spec) {
    namespace m = render::meshes;
    m::CarShape s = h.style == "suv" ? m::CarShape::Suv() : m::CarShape::Sedan();
    s.length = h.size.z;
    s.width = h.size.x;
    s.height = h.size.y;
    s.groundClearance = spec.bodyBottom - 0.08f;
    s.beltLine = s.groundClearance + (s.height - s.groundClearance) * 0.55f;
    s.wheelRadius = spec.wheelRadius;
    if (h.style == "hatchback" || h.style == "wagon") {
        s.cabinRear = -0.46f;
        s.roofRear = -0.44f;
    } else if (h.style == "super" || h.style == "roadster" || h.style == "coupe") {
        s.cabinRear = -0.28f;
        s.roofRear = -0.18f;
        s.roofFront = -0.05f;
        s.noseSlope = 0.6f;
    }
    return s;
}

render::MaterialPtr GlowMaterial() {
    auto mat = std::make_shared<render::Material>("Lamp", engine::Color::Black());
    mat->unlit = true;
    mat->SetEmission(engine::Color::Black());
    return mat;
}

// A lamp of the car package gets a light and a glowing box that follows it.
void DressLamp(engine::GameObject& root, const char* path, render::LightType type, const engine::Color& c,
               float range, const engine::Vector3& box) {
    engine::Transform* t = root.transform().Find(path);
    if (!t) return;
    engine::GameObject& go = *t->gameObject();
    auto* l = go.AddComponent<render::Light>(type);
    l->color = c;
    l->range = range;
    l->intensity = 0;
    l->SetEnabled(false);
    if (type == render::LightType::Spot) {
        l->spotAngle = 55;
        go.transform().SetLocalRotation(engine::Euler(8, 0, 0));
    }
    if (auto* cl = go.GetComponent<vehicle::CarLight>()) {
        cl->color = c;
        cl->maxIntensity = type == render::LightType::Spot ? 2.5f : 1.0f;
    }
    go.AddComponent<render::MeshRenderer>(render::meshes::Box(box, engine::Color::White()), GlowMaterial());
    go.AddComponent<KL_LightBox>()->isMeshRender = true;
}

// What the player sees of the car: the painted body, the tyres on the wheel models, lamps and a
// soft shadow under it. Returns the body, which the garage paints.
render::MeshRenderer* BuildPlayerCarLooks(engine::GameObject& root, const CarHandling::Car& h,
                                          const render::meshes::CarShape& shape,
                                          const vehicle::CarSpec& spec) {
    namespace m = render::meshes;
    auto* looks = engine::CreateGameObject("Car Body", &root.transform());
    looks->layer = root.layer;
    auto paint = std::make_shared<render::Material>("Paint", h.bodyColor);
    paint->solid = true;
    auto* body = looks->AddComponent<render::MeshRenderer>(m::CarBody(shape), paint);

    auto tyre = m::Wheel(spec.wheelRadius, 0.24f);
    auto rubber = std::make_shared<render::Material>("Tyre", engine::Color::White());
    for (const char* name : {"Wheel FL Model", "Wheel FR Model", "Wheel RL Model", "Wheel RR Model"})
        if (engine::Transform* w = root.transform().Find(name))
            w->gameObject()->AddComponent<render::MeshRenderer>(tyre, rubber)->castShadows = false;

    const engine::Color head{1, 0.95f, 0.82f, 1}, brake{1, 0.05f, 0.02f, 1};
    DressLamp(root, "Lights/Headlight L", render::LightType::Spot, head, 35, {0.36f, 0.14f, 0.05f});
    DressLamp(root, "Lights/Headlight R", render::LightType::Spot, head, 35, {0.36f, 0.14f, 0.05f});
    DressLamp(root, "Lights/Brake Light L", render::LightType::Point, brake, 3, {0.32f, 0.14f, 0.05f});
    DressLamp(root, "Lights/Brake Light R", render::LightType::Point, brake, 3, {0.32f, 0.14f, 0.05f});

    auto* shadow = engine::CreateGameObject("Shadow", &root.transform());
    shadow->layer = root.layer;
    shadow->transform().SetLocalPosition(engine::Vector3(0, 0.01f, 0));
    auto shade = std::make_shared<render::Material>("Shadow", engine::Color(0, 0, 0, 0.45f));
    shade->unlit = true;
    shade->blend = render::BlendMode::Alpha;
    shadow->AddComponent<render::MeshRenderer>(m::Plane(shape.width + 0.3f, shape.length + 0.4f), shade)
        ->castShadows = false;
    return body;
}

void BuildPlayerCar(engine::GameObject& root, const std::string& name, const CarHandling::Car& h) {
    const vehicle::CarSpec spec = PlayerCarSpec(name, h);
    vehicle::BuildCar(root, spec);
    const render::meshes::CarShape shape = BodyShape(h, spec);
    render::MeshRenderer* body = BuildPlayerCarLooks(root, h, shape, spec);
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
    // The garage's handling bar is full where the last handling level puts the centre of mass.
    auto* ideal = engine::CreateGameObject("Ideal Handling COM", &root.transform());
    ideal->transform().SetLocalPosition(best->transform().localPosition());
    p->bestHandlingCOM = best;
    p->idealHandlingCOM = ideal;
    AddGarageParts(root, shape, body);
    AddEngineSmoke(root, name, {0, spec.bodyBottom + spec.bodySize.y * 0.75f, spec.bodySize.z * 0.36f});
}

}  // namespace

void RegisterPlayerCarTemplates() {
    RegisterWheelModels();
    // The horn plays the siren while a garage siren is fitted on the car.
    KL_PlayerHandler::sirenFitted = [](engine::GameObject& car) {
        return KL_VehicleUpgrade_Siren::FittedOn(car);
    };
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

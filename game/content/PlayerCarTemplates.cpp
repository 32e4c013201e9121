#include "game/content/PlayerCarTemplates.hpp"

#include <algorithm>
#include <cmath>

#include "game/content/GarageParts.hpp"
#include "game/content/RaceEffects.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/Layers.hpp"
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

// How each catalogue car's body is drawn: where its cabin and roof sit along the car (fractions of
// the length from the centre), how its nose and tail fall away, and the details that make it
// itself. Sizes, wheels and colliders stay the car's own; this is only the look.
struct BodyLook {
    const char* car;
    float belt = 0.55f;  // top of the lower body, as a share of the height above the ground clearance
    float cabinRear = -0.3f, cabinFront = 0.14f, roofRear = -0.2f, roofFront = -0.02f;
    float noseSlope = 0.4f, noseDrop = 0.07f, tailSlope = 0.12f, tailDrop = 0.0f, roofInset = 0.22f;
    bool openTop = false;
    float hoodBulge = 0, roofScoop = 0, fenderFlare = 0, splitter = 0;
    bool sideIntakes = false, fin = false, roofRails = false, lampPod = false, lightBar = false;
    bool stripes = false;
};

constexpr BodyLook kBodies[] = {
    // A small, tall city hatch: short bonnet, upright tail.
    {.car = "Hatchback",
     .belt = 0.5f,
     .cabinRear = -0.47f,
     .cabinFront = 0.2f,
     .roofRear = -0.45f,
     .roofFront = 0.02f,
     .noseSlope = 0.3f,
     .noseDrop = 0.1f,
     .tailSlope = 0.05f,
     .roofInset = 0.14f},
    // A one-box compact: a stubby nose under a long raked windscreen, a tall roof.
    {.car = "Compact",
     .belt = 0.5f,
     .cabinRear = -0.47f,
     .cabinFront = 0.34f,
     .roofRear = -0.42f,
     .roofFront = 0.1f,
     .noseSlope = 0.4f,
     .noseDrop = 0.12f,
     .tailSlope = 0.08f,
     .roofInset = 0.18f},
    // Three boxes: bonnet, upright cabin, boot.
    {.car = "Sedan",
     .cabinRear = -0.28f,
     .cabinFront = 0.16f,
     .roofRear = -0.2f,
     .roofFront = 0.0f,
     .noseSlope = 0.3f,
     .noseDrop = 0.06f,
     .tailSlope = 0.1f,
     .tailDrop = 0.02f,
     .roofInset = 0.18f},
    // The roof runs flat to a square tail, with rails on it.
    {.car = "Wagon",
     .cabinRear = -0.48f,
     .cabinFront = 0.17f,
     .roofRear = -0.47f,
     .roofFront = -0.02f,
     .noseSlope = 0.35f,
     .tailSlope = 0.04f,
     .roofInset = 0.16f,
     .roofRails = true},
    // Two doors: a long, falling rear window onto a short boot.
    {.car = "Coupe",
     .cabinRear = -0.32f,
     .cabinFront = 0.1f,
     .roofRear = -0.16f,
     .roofFront = -0.04f,
     .noseSlope = 0.45f,
     .noseDrop = 0.08f,
     .tailSlope = 0.12f,
     .roofInset = 0.24f},
    // A hatch that sits low on flared arches, with a splitter.
    {.car = "HotHatch",
     .belt = 0.52f,
     .cabinRear = -0.45f,
     .cabinFront = 0.17f,
     .roofRear = -0.4f,
     .roofFront = 0.0f,
     .noseSlope = 0.4f,
     .noseDrop = 0.1f,
     .tailSlope = 0.08f,
     .roofInset = 0.2f,
     .fenderFlare = 0.07f,
     .splitter = 0.12f},
    // Open two-seater: long bonnet, windscreen, two headrests with fairings, short tail.
    {.car = "Roadster",
     .belt = 0.62f,
     .cabinRear = -0.24f,
     .cabinFront = -0.02f,
     .noseSlope = 0.5f,
     .noseDrop = 0.1f,
     .tailSlope = 0.15f,
     .openTop = true},
    // Long bonnet with a scoop, blunt nose, short deck, stripes.
    {.car = "Muscle",
     .belt = 0.6f,
     .cabinRear = -0.3f,
     .cabinFront = 0.05f,
     .roofRear = -0.2f,
     .roofFront = -0.08f,
     .noseSlope = 0.12f,
     .noseDrop = 0.0f,
     .tailSlope = 0.05f,
     .roofInset = 0.25f,
     .hoodBulge = 0.1f,
     .stripes = true},
    // A raised hatch with a roof intake, lamps across the nose and flared arches.
    {.car = "Rally",
     .belt = 0.52f,
     .cabinRear = -0.44f,
     .cabinFront = 0.16f,
     .roofRear = -0.38f,
     .roofFront = -0.01f,
     .noseSlope = 0.35f,
     .noseDrop = 0.08f,
     .tailSlope = 0.08f,
     .roofInset = 0.18f,
     .roofScoop = 0.1f,
     .fenderFlare = 0.06f,
     .lampPod = true},
    // A low sports saloon on wide arches, with a splitter.
    {.car = "Touring",
     .belt = 0.56f,
     .cabinRear = -0.3f,
     .cabinFront = 0.14f,
     .roofRear = -0.2f,
     .roofFront = -0.02f,
     .noseSlope = 0.45f,
     .noseDrop = 0.08f,
     .tailSlope = 0.14f,
     .roofInset = 0.25f,
     .fenderFlare = 0.04f,
     .splitter = 0.1f},
    // A fastback with a pointed nose and intakes ahead of the rear wheels.
    {.car = "Sports",
     .belt = 0.52f,
     .cabinRear = -0.36f,
     .cabinFront = 0.12f,
     .roofRear = -0.12f,
     .roofFront = -0.02f,
     .noseSlope = 0.65f,
     .noseDrop = 0.12f,
     .tailSlope = 0.18f,
     .tailDrop = 0.04f,
     .roofInset = 0.26f,
     .sideIntakes = true},
    // A very long bonnet, the cabin set well back, a roof falling to the tail.
    {.car = "GrandTourer",
     .cabinRear = -0.42f,
     .cabinFront = 0.02f,
     .roofRear = -0.28f,
     .roofFront = -0.12f,
     .noseSlope = 0.55f,
     .noseDrop = 0.08f,
     .tailSlope = 0.2f,
     .roofInset = 0.26f},
    // A low notchback coupe on big arches, with a deep splitter.
    {.car = "Drift",
     .belt = 0.55f,
     .cabinRear = -0.3f,
     .cabinFront = 0.12f,
     .roofRear = -0.18f,
     .roofFront = -0.02f,
     .noseSlope = 0.5f,
     .noseDrop = 0.1f,
     .tailSlope = 0.1f,
     .roofInset = 0.28f,
     .fenderFlare = 0.1f,
     .splitter = 0.16f},
    // A mid-engined wedge: the cabin far forward, a long falling nose, intakes.
    {.car = "Supercar",
     .cabinRear = -0.3f,
     .cabinFront = 0.2f,
     .roofRear = -0.12f,
     .roofFront = 0.05f,
     .noseSlope = 1.0f,
     .noseDrop = 0.2f,
     .tailSlope = 0.2f,
     .tailDrop = 0.05f,
     .roofInset = 0.3f,
     .fenderFlare = 0.04f,
     .sideIntakes = true},
    // A wedge for the track: roof intake, splitter, wide arches.
    {.car = "Track",
     .cabinRear = -0.3f,
     .cabinFront = 0.18f,
     .roofRear = -0.12f,
     .roofFront = 0.04f,
     .noseSlope = 0.95f,
     .noseDrop = 0.18f,
     .tailSlope = 0.12f,
     .roofInset = 0.32f,
     .roofScoop = 0.12f,
     .fenderFlare = 0.08f,
     .splitter = 0.2f,
     .sideIntakes = true},
    // Smooth and grille-less: one arc from a low nose to the tail, a lamp across the nose.
    {.car = "Electric",
     .cabinRear = -0.44f,
     .cabinFront = 0.2f,
     .roofRear = -0.22f,
     .roofFront = 0.02f,
     .noseSlope = 0.8f,
     .noseDrop = 0.18f,
     .tailSlope = 0.1f,
     .roofInset = 0.26f,
     .lightBar = true},
    // A narrow canopy on a flat, wide body: fin, big arches, long splitter.
    {.car = "Prototype",
     .belt = 0.5f,
     .cabinRear = -0.2f,
     .cabinFront = 0.15f,
     .roofRear = -0.12f,
     .roofFront = 0.0f,
     .noseSlope = 1.1f,
     .noseDrop = 0.25f,
     .tailSlope = 0.05f,
     .roofInset = 0.55f,
     .fenderFlare = 0.12f,
     .splitter = 0.25f,
     .fin = true},
    // A teardrop: low pointed nose, narrow canopy, a long tail falling away.
    {.car = "Hypercar",
     .cabinRear = -0.38f,
     .cabinFront = 0.18f,
     .roofRear = -0.1f,
     .roofFront = 0.03f,
     .noseSlope = 1.1f,
     .noseDrop = 0.22f,
     .tailSlope = 0.4f,
     .tailDrop = 0.1f,
     .roofInset = 0.42f,
     .fenderFlare = 0.06f,
     .sideIntakes = true},
};

const BodyLook& LookFor(const std::string& name) {
    for (const auto& look : kBodies)
        if (name == look.car) return look;
    static constexpr BodyLook kPlain{.car = ""};
    return kPlain;
}

// The body shape of a car, sized to it, with its wheels where the car package puts them.
render::meshes::CarShape BodyShape(const std::string& name, const CarHandling::Car& h,
                                   const vehicle::CarSpec& spec) {
    namespace m = render::meshes;
    m::CarShape s = h.style == "suv" ? m::CarShape::Suv() : m::CarShape::Sedan();
    s.length = h.size.z;
    s.width = h.size.x;
    s.height = h.size.y;
    s.groundClearance = spec.bodyBottom - 0.08f;
    s.wheelRadius = spec.wheelRadius;
    s.frontAxle = spec.wheelBase * 0.5f;
    s.rearAxle = -spec.wheelBase * 0.5f;
    const BodyLook& k = LookFor(name);
    s.beltLine = s.groundClearance + (s.height - s.groundClearance) * k.belt;
    s.cabinRear = k.cabinRear, s.cabinFront = k.cabinFront, s.roofRear = k.roofRear,
    s.roofFront = k.roofFront;
    s.noseSlope = k.noseSlope, s.noseDrop = k.noseDrop, s.tailSlope = k.tailSlope, s.tailDrop = k.tailDrop;
    s.roofInset = k.roofInset;
    s.openTop = k.openTop;
    s.hoodBulge = k.hoodBulge, s.roofScoop = k.roofScoop, s.fenderFlare = k.fenderFlare,
    s.splitter = k.splitter;
    s.sideIntakes = k.sideIntakes, s.fin = k.fin, s.roofRails = k.roofRails, s.lampPod = k.lampPod;
    s.lightBar = k.lightBar, s.stripes = k.stripes;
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

    // The package's lamps move onto the body's own lamp glass.
    const auto heads = m::LampPositions(shape, true), tails = m::LampPositions(shape, false);
    const std::pair<const char*, engine::Vector3> lampSpots[] = {{"Lights/Headlight L", heads[0]},
                                                                 {"Lights/Headlight R", heads[1]},
                                                                 {"Lights/Brake Light L", tails[0]},
                                                                 {"Lights/Brake Light R", tails[1]}};
    for (const auto& [path, at] : lampSpots)
        if (engine::Transform* t = root.transform().Find(path)) t->SetLocalPosition(at);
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

// The speed upgrade's last level, about a fifth over the car's own top speed. It is also the top of
// the race dial, which numbers only its marks at round tens: on a multiple of 50 km/h every mark,
// or every other one, carries its number.
float SpeedCap(float topSpeedKmh) {
    float cap = std::round(topSpeedKmh * 1.2f / 50) * 50;
    while (cap < topSpeedKmh * 1.1f) cap += 50;
    return cap;
}

void BuildPlayerCar(engine::GameObject& root, const std::string& name, const CarHandling::Car& h) {
    const vehicle::CarSpec spec = PlayerCarSpec(name, h);
    vehicle::BuildCar(root, spec);
    const render::meshes::CarShape shape = BodyShape(name, h, spec);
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
    p->maxSpeed = SpeedCap(h.topSpeedKmh);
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
    AddNitroFlames(root, {spec.bodySize.x * 0.25f, spec.bodyBottom + 0.12f, -spec.bodySize.z * 0.5f - 0.05f});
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

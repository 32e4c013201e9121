/*
 * Registers the templates of eight traffic cars and two kinds of road segment, and assembles the
 * road world of a race from them. RegisterTrafficContent has to run before BuildRoadWorld, which
 * loads its segment by the registered name; the cars are only registered here, not placed. The
 * templates run later, once for each copy, and build a root object with its children, colliders
 * and lamps. Copies share their larger meshes through weak pointers in static arrays, while their
 * materials are made anew for each copy.
 */
#include "game/content/TrafficContent.hpp"

#include <memory>
#include <string>

#include "game/content/Content.hpp"
#include "game/content/RaceEffects.hpp"
#include "game/content/SharedShape.hpp"
#include "game/data/Layers.hpp"
#include "game/traffic/KL_BarrierCollisionProtector.hpp"
#include "game/traffic/KL_FixFloatingOrigin.hpp"
#include "game/traffic/KL_LightBox.hpp"
#include "game/traffic/KL_RoadPooling.hpp"
#include "game/traffic/KL_ShadowRotConst.hpp"
#include "game/traffic/KL_TrafficCar.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Render.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace content {
namespace {

// One row of the car table: the measurements and colours that set one kind apart from the next.
struct CarKind {
    const char* name;
    render::meshes::CarShape shape;
    Color paint;
    bool brakeSignals;  // rear lamps double as turn signals
    float roofBox;      // height of a box on the roof (taxi sign, truck cargo), 0 for none
    Color roofColor{1, 1, 1, 1};
};

// Fields not set here keep the sedan's values; the helpers below adjust their own base shapes in
// the same way.
render::meshes::CarShape Hatchback() {
    auto s = render::meshes::CarShape::Sedan();
    s.length = 3.8f, s.width = 1.8f, s.height = 1.48f;
    s.cabinRear = -0.44f, s.roofRear = -0.4f;
    return s;
}
render::meshes::CarShape Pickup() {
    auto s = render::meshes::CarShape::Suv();
    s.length = 5.3f;
    s.cabinRear = -0.05f, s.cabinFront = 0.2f, s.roofRear = -0.02f, s.roofFront = 0.12f;
    return s;
}
render::meshes::CarShape Truck() {
    auto s = render::meshes::CarShape::Van();
    s.length = 8.5f, s.width = 2.45f, s.height = 3.3f;
    s.cabinRear = 0.2f, s.cabinFront = 0.45f, s.roofRear = 0.22f, s.roofFront = 0.42f;
    s.wheelRadius = 0.5f, s.wheelWidth = 0.34f;
    return s;
}
render::meshes::CarShape Bus() {
    auto s = render::meshes::CarShape::Bus();
    s.width = 2.45f;  // no wider than the truck, so it clears a player car in the next lane
    return s;
}
render::meshes::CarShape Sports() {
    auto s = render::meshes::CarShape::Sedan();
    s.length = 4.4f, s.width = 1.9f, s.height = 1.18f;
    s.groundClearance = 0.16f, s.beltLine = 0.7f, s.noseSlope = 0.6f;
    s.cabinRear = -0.3f, s.cabinFront = 0.05f, s.roofRear = -0.2f, s.roofFront = -0.05f;
    return s;
}

// The index must be 0 to 7, as it isn't checked. It also picks the kind's slot of shared meshes,
// and the name becomes part of the template's path, so a row added or renamed here needs the same
// change in kTrafficCarNames, and a new one needs larger counts in RegisterTrafficContent.
const CarKind& Kind(int i) {
    static const CarKind kinds[] = {
        {"Sedan", render::meshes::CarShape::Sedan(), {0.2f, 0.35f, 0.7f, 1}, false, 0},
        {"Hatchback", Hatchback(), {0.75f, 0.15f, 0.12f, 1}, true, 0},
        // A black cab: the player's cars wear yellow until they are painted, so no traffic does.
        {"Taxi",
         render::meshes::CarShape::Sedan(),
         {0.08f, 0.08f, 0.1f, 1},
         false,
         0.25f,
         {1, 0.95f, 0.8f, 1}},
        {"Van", render::meshes::CarShape::Van(), {0.9f, 0.9f, 0.92f, 1}, true, 0},
        {"Pickup", Pickup(), {0.25f, 0.45f, 0.3f, 1}, false, 0},
        {"Truck", Truck(), {0.55f, 0.55f, 0.6f, 1}, true, 0},
        {"Bus", Bus(), {0.1f, 0.5f, 0.75f, 1}, true, 0},
        {"SportsCar", Sports(), {0.9f, 0.35f, 0.05f, 1}, false, 0},
    };
    return kinds[i];
}

// The layer is set on this one object and not passed down from the parent, so each caller names
// it.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPos, int layer) {
    GameObject* go = engine::CreateGameObject(name, &parent.transform());
    go->transform().SetLocalPosition(localPos);
    go->layer = layer;
    return go;
}

// Each call makes a new material, so changing the glow of one lamp leaves the others as they are.
render::MaterialPtr Glow(const Color& c) {
    auto m = std::make_shared<render::Material>("Lamp", c);
    m->unlit = true;
    m->SetEmission(Color::Black());
    return m;
}

// A lamp: the light and, on the same object, its glowing box.
engine::Ref<render::Light> Lamp(GameObject& car, const std::string& name, const Vector3& at, const Color& c,
                                render::LightType type, float range, const Vector3& boxSize, bool onlyOnBrake,
                                bool asSignal) {
    GameObject* go = Child(car, name, at, kLayerTraffic);
    auto* l = go->AddComponent<render::Light>(type);
    l->color = c;
    l->range = range;
    // The light starts at zero intensity and its box below starts black, so a new lamp is dark
    // until something turns it up.
    l->intensity = 0;
    // Of the car's lamps only the headlights are spots; the point lights shine all round and need
    // neither a cone nor a tilt.
    if (type == render::LightType::Spot) {
        l->spotAngle = 50;
        go->transform().SetLocalRotation(engine::Euler(8, 0, 0));
    }
    go->AddComponent<render::MeshRenderer>(render::meshes::Box(boxSize, Color::White()),
                                           Glow(Color::Black()));
    auto* box = go->AddComponent<KL_LightBox>();
    box->isMeshRender = true;
    box->enableOnlyOnBrake = onlyOnBrake;
    box->useAsSignal = asSignal;
    AddTrafficLampGlow(*go, type == render::LightType::Spot);
    return l;
}

// One set for each car kind, because the meshes are cut to its measurements. The lamp and roof
// boxes have no slot here and are asked for again by each copy.
struct CarShapes {
    std::weak_ptr<render::Mesh> body, wheel, shadow;
};

// The root carries the rigidbody and the KL_TrafficCar; the visible parts are children, and those
// the car has to reach later are handed to it through its fields and lists.
void BuildTrafficCar(GameObject& root, const CarKind& k, CarShapes& shapes) {
    namespace m = render::meshes;
    const auto& s = k.shape;
    root.layer = kLayerTraffic;
    auto* rb = root.AddComponent<physics::Rigidbody>();
    rb->SetMass(1500);
    // The traffic layer doesn't collide with the road layer, so with gravity on nothing would hold
    // the car up.
    rb->SetUseGravity(false);
    auto* car = root.AddComponent<KL_TrafficCar>();

    GameObject* body = Child(root, "Body", Vector3(0), kLayerTraffic);
    body->AddComponent<render::MeshRenderer>(SharedShape(shapes.body, [&] { return m::CarBody(s); }),
                                             std::make_shared<render::Material>(k.name, k.paint));
    // The body box starts above the ground clearance, so a car never touches the road.
    auto* col = body->AddComponent<physics::BoxCollider>();
    // The box runs from boxBottom to the roof. For the sports car the bottom is 0.16 + 0.05 =
    // 0.21, the size 1.18 - 0.21 = 0.97 and the centre (1.18 + 0.21) / 2 = 0.695, which spans 0.21
    // to 1.18.
    float boxBottom = s.groundClearance + 0.05f;
    col->SetSize({s.width, s.height - boxBottom, s.length});
    col->SetCenter({0, (s.height + boxBottom) * 0.5f, 0});
    car->bodyCollider = col;
    if (k.roofBox > 0) {
        // Raising the centre by half the box's height rests it on the roof: the taxi's 0.25 box is
        // centred 0.125 above the car's height.
        GameObject* roof =
            Child(root, "Roof", {0, s.height + k.roofBox * 0.5f, s.length * -0.05f}, kLayerTraffic);
        // A box taller than 1 covers the car's full width and 60% of its length; a lower one is a
        // small sign of fixed width and length, as on the taxi.
        Vector3 size =
            k.roofBox > 1 ? Vector3(s.width, k.roofBox, s.length * 0.6f) : Vector3(0.7f, k.roofBox, 0.3f);
        roof->AddComponent<render::MeshRenderer>(m::Box(size, k.roofColor), Glow(k.roofColor));
    }

    // Names and positions are paired by index, and wheelModels is filled in the same order, so
    // these lists have to change together.
    auto wheels = m::WheelPositions(s);
    const char* wheelNames[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    auto wheelMesh = SharedShape(shapes.wheel, [&] { return m::Wheel(s.wheelRadius, s.wheelWidth); });
    auto tyre = std::make_shared<render::Material>("Tyre", Color(0.08f, 0.08f, 0.08f, 1));
    for (int i = 0; i < 4; ++i) {
        GameObject* w = Child(root, wheelNames[i], wheels[i], kLayerTraffic);
        w->AddComponent<render::MeshRenderer>(wheelMesh, tyre);
        car->wheelModels.push_back(w);
    }

    // The lamps sit inside the car's sides. On the truck, 2.45 wide, hw is 1.225 - 0.25 = 0.975;
    // the signals are centred at 1.095 and reach 1.155, still short of the side at 1.225.
    float hw = s.width * 0.5f - 0.25f, front = s.length * 0.5f, rear = -s.length * 0.5f;
    float lampY = s.groundClearance + 0.35f;
    const Color head{1, 0.95f, 0.8f, 1}, brake{1, 0.05f, 0.02f, 1}, amber{1, 0.55f, 0.05f, 1};
    // Left comes first, so headLights and brakeLights hold left then right, and signalLights holds
    // front left, rear left, front right, rear right.
    for (float side : {-1.0f, 1.0f}) {
        std::string sfx = side < 0 ? " L" : " R";
        car->headLights.push_back(Lamp(root, "HeadLight" + sfx, {side * hw, lampY, front}, head,
                                       render::LightType::Spot, 25, {0.35f, 0.14f, 0.05f}, false, false));
        car->brakeLights.push_back(Lamp(root, "BrakeLight" + sfx, {side * hw, lampY + 0.1f, rear}, brake,
                                        render::LightType::Point, 3, {0.3f, 0.14f, 0.05f}, false,
                                        k.brakeSignals));
        // The amber signals are built for every kind, including those whose brake lamps are marked
        // as signals too.
        car->signalLights.push_back(Lamp(root, "Signal Front" + sfx, {side * (hw + 0.12f), lampY, front},
                                         amber, render::LightType::Point, 2, {0.12f, 0.1f, 0.05f}, false,
                                         false));
        car->signalLights.push_back(Lamp(root, "Signal Rear" + sfx, {side * (hw + 0.12f), lampY, rear}, amber,
                                         render::LightType::Point, 2, {0.12f, 0.1f, 0.05f}, false, false));
    }

    // The small lift keeps the flat shade from lying in the same plane as the road surface, where
    // the two would flicker.
    GameObject* shadow = Child(root, "Shadow", {0, 0.01f, 0}, kLayerTraffic);
    auto shade = std::make_shared<render::Material>("Shadow", Color(0, 0, 0, 0.45f));
    shade->unlit = true;
    // The colour's alpha of 0.45 needs blending to let the road show through.
    shade->blend = render::BlendMode::Alpha;
    // The plane reaches 0.15 past each side and 0.2 past each end, so a rim of shade shows around
    // the car.
    auto* sr = shadow->AddComponent<render::MeshRenderer>(
        SharedShape(shapes.shadow, [&] { return m::Plane(s.width + 0.3f, s.length + 0.4f); }), shade);
    // The plane stands in for a shadow itself and must not cast another.
    sr->castShadows = false;
    shadow->AddComponent<KL_ShadowRotConst>();

    car->engineSound = audio::Clips::Get("engine_low");
}

// Poles and scenery are built differently for each side, so they have two slots: 0 for left, 1 for
// right. The barrier and the lamp head are the same on both sides.
struct SegmentShapes {
    std::weak_ptr<render::Mesh> road, barrier, pole[2], lampHead, scenery[2];
};

// One road segment: asphalt with four lanes and markers, barriers with their push-back triggers,
// a street lamp, and the roadside.
void BuildRoadSegment(GameObject& root, bool twoWay, bool scenery) {
    namespace m = render::meshes;
    // The road mesh depends on twoWay, so one-way and two-way segments keep separate sets; a
    // single set would give whichever kind came second the other's road.
    static SegmentShapes kept[2];
    SegmentShapes& shapes = kept[twoWay ? 1 : 0];
    m::RoadOptions o;
    o.lanes = kLaneCount;
    o.laneWidth = kLaneWidth;
    o.length = kRoadSegmentLength;
    o.twoWay = twoWay;
    const float width = m::RoadWidth(o);

    GameObject* asphalt = Child(root, "Asphalt", Vector3(0), kLayerRoad);
    asphalt->AddComponent<render::MeshRenderer>(
        SharedShape(shapes.road, [&] { return m::RoadStrip(o); }),
        std::make_shared<render::Material>("Asphalt", Color(1, 1, 1, 1)));
    auto* ground = asphalt->AddComponent<physics::BoxCollider>();
    // The ground reaches 2 past the road on each side. It is 1 thick and centred at -0.5, which
    // puts its top at height 0.
    ground->SetSize({width + 4, 1, kRoadSegmentLength});
    ground->SetCenter({0, -0.5f, 0});

    auto concrete = std::make_shared<render::Material>("Barrier", Color(0.7f, 0.7f, 0.68f, 1));
    for (float side : {-1.0f, 1.0f}) {
        // The wall is 0.6 thick, so a centre 0.3 outside the road puts its inner face exactly on
        // the road's edge.
        float x = side * (width * 0.5f + 0.3f);
        GameObject* b = Child(root, side < 0 ? "Barrier Left" : "Barrier Right", {x, 0, 0}, kLayerBarrier);
        b->AddComponent<render::MeshRenderer>(
            SharedShape(shapes.barrier, [] { return m::Barrier(kRoadSegmentLength); }), concrete);
        auto* wall = b->AddComponent<physics::BoxCollider>();
        wall->SetSize({0.6f, 1.0f, kRoadSegmentLength});
        wall->SetCenter({0, 0.5f, 0});
        // The trigger reaches over the shoulder, so a car is pushed back before it scrapes the wall.
        GameObject* t = Child(*b, "Barrier Trigger", {-side * 0.9f, 0, 0}, kLayerBarrier);
        auto* trig = t->AddComponent<physics::BoxCollider>();
        trig->SetIsTrigger(true);
        // The child's centre lies 0.6 inside the road's edge, since 0.3 - 0.9 = -0.6. With a width
        // of 1.4 the trigger covers the outer 1.3 of the road and 0.1 of the wall.
        trig->SetSize({1.4f, 2.0f, kRoadSegmentLength});
        trig->SetCenter({0, 1.0f, 0});
        t->AddComponent<KL_BarrierCollisionProtector>()->collisionSide =
            side < 0 ? KL_BarrierCollisionProtector::CollisionSide::Left
                     : KL_BarrierCollisionProtector::CollisionSide::Right;
    }

    // A street lamp at each side, staggered; its head glows with its light.
    auto pole = std::make_shared<render::Material>("Pole", Color(0.35f, 0.36f, 0.38f, 1));
    for (float side : {-1.0f, 1.0f}) {
        // The pole stands 0.3 behind the wall's outer face. Along the road the left lamp is at -30
        // and the right one at 30, so with segments laid end to end a lamp comes every 60, on
        // alternating sides.
        float x = side * (width * 0.5f + 0.9f);
        GameObject* lamp = Child(root, side < 0 ? "Lamp Left" : "Lamp Right",
                                 {x, 0, side * kRoadSegmentLength * 0.25f}, kLayerNoShake);
        lamp->AddComponent<render::MeshRenderer>(
            SharedShape(shapes.pole[side < 0 ? 0 : 1],
                        [&] { return m::LightPole(8.0f, 2.2f, side < 0 ? -1.0f : 1.0f); }),
            pole);
        // Moved 2 back towards the middle, the head hangs 1.1 inside the road's edge, just below
        // the top of the 8 high pole.
        GameObject* head = Child(*lamp, "Lamp Head", {-side * 2.0f, 7.8f, 0}, kLayerNoShake);
        auto* l = head->AddComponent<render::Light>(render::LightType::Point);
        l->color = {1, 0.85f, 0.6f, 1};
        l->range = 18;
        // Unlike the car lamps, this light starts switched on.
        l->intensity = 1;
        head->AddComponent<render::MeshRenderer>(SharedShape(shapes.lampHead,
                                                             [] {
                                                                 return m::Box({0.6f, 0.12f, 0.3f});
                                                             }),
                                                 Glow(Color::Black()));
        head->AddComponent<KL_LightBox>()->isMeshRender = true;
        AddStreetLampGlow(*head);
    }

    if (scenery) {
        auto ground2 = std::make_shared<render::Material>("Roadside", Color::White());
        for (float side : {-1.0f, 1.0f}) {
            // The roadside is for show only: it has no collider and stays on layer 0.
            GameObject* sc = Child(root, side < 0 ? "Scenery Left" : "Scenery Right", Vector3(0), 0);
            sc->AddComponent<render::MeshRenderer>(
                SharedShape(shapes.scenery[side < 0 ? 0 : 1],
                            [&] {
                                // The distance passed here, half the road's width plus 2, is also
                                // where the ground's collider ends.
                                return m::Scenery(kRoadSegmentLength, side, width * 0.5f + 2.0f, 0.5f,
                                                  side < 0 ? 7u : 11u);
                            }),
                ground2);
        }
    }
}

}  // namespace

// The scope opens before the first object is made and closes on return, when all the components'
// fields have been filled in. Keep new objects and settings inside it.
RoadWorld BuildRoadWorld(const RoadWorldOptions& options) {
    engine::ConstructionScope scope;
    RoadWorld world;

    auto* pool = engine::CreateGameObject("Traffic")->AddComponent<KL_TrafficPooling>();
    // Markers go in from left to right, so an index in the pool's lines is also the lane's number
    // in kLaneX.
    for (int i = 0; i < kLaneCount; ++i) {
        GameObject* marker = engine::CreateGameObject("Line " + std::to_string(i));
        marker->transform().SetPosition({kLaneX[i], 0, 0});
        pool->lines.push_back({marker, {}});
    }
    world.traffic = pool;

    engine::Prefab segment =
        engine::Resources::LoadPrefab(options.twoWay ? "Road/Segment Two Way" : "Road/Segment");
    // A segment is centred on its own origin, so placing it at -60 makes the first one cover z
    // from -120 to 0.
    GameObject* sceneSegment = engine::Instantiate(segment, {0, 0, -kRoadSegmentLength * 0.5f});
    // If no object comes back only the renaming is skipped; the pool entry below is added either
    // way.
    if (sceneSegment) sceneSegment->name = "Road Segment";
    auto* road = engine::CreateGameObject("Road")->AddComponent<KL_RoadPooling>();
    // The field takes a mask with the road layer's bit set, not the layer's number.
    road->asphaltLayer = engine::Layers::Bit(kLayerRoad);
    road->roadAmountInPool = options.roadAmountInPool;
    road->roadObjects.push_back({sceneSegment, segment});
    world.road = road;

    auto* shift = engine::CreateGameObject("World Shift")->AddComponent<KL_FixFloatingOrigin>();
    shift->zLimit = options.zLimit;
    // This is null unless the caller's options name a finish line, and is passed on as it is.
    shift->finishLine = options.finishLine;
    world.worldShift = shift;
    return world;
}

// The templates only need registering once, but the collision rules set at the end apply to
// layers, and so to every object on them.
void RegisterTrafficContent() {
    // The count has to match the rows in Kind and the slots in kept. The function captures i by
    // value because it runs long after this loop has ended.
    for (int i = 0; i < 8; ++i)
        engine::Resources::RegisterTemplate(std::string("Traffic Vehicles/") + Kind(i).name,
                                            [i](GameObject& root) {
                                                // All eight registered functions come from this one
                                                // lambda and share its static array, so the index is
                                                // what keeps a van from getting a sedan's body.
                                                static CarShapes kept[8];
                                                BuildTrafficCar(root, Kind(i), kept[i]);
                                            });
    engine::Resources::RegisterTemplate("Road/Segment",
                                        [](GameObject& root) { BuildRoadSegment(root, false, true); });
    engine::Resources::RegisterTemplate("Road/Segment Two Way",
                                        [](GameObject& root) { BuildRoadSegment(root, true, true); });
    // The traffic cars' trigger boxes and the barrier triggers only look for the player's car;
    // traffic rides above the road and passes through barriers' triggers.
    using physics::Physics;
    // Layers left out of this list go on meeting the barriers and the car volumes. The solid walls
    // share the barrier layer with their triggers, so the listed layers pass through both.
    for (int other : {0, kLayerTraffic, kLayerTrafficCarVolume, kLayerRoad, kLayerBarrier, kLayerNoShake}) {
        Physics::IgnoreLayerCollision(kLayerTrafficCarVolume, other);
        Physics::IgnoreLayerCollision(kLayerBarrier, other);
    }
    // The loop covers only pairs with a car volume or a barrier in them, so this pair needs its
    // own call.
    Physics::IgnoreLayerCollision(kLayerTraffic, kLayerRoad);
}

}  // namespace content

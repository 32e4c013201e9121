/*
 * Builds a car on a game object from one set of numbers, and wraps that build as a prefab or a
 * resource template. The parts go on first, because the controller, added last, looks up the
 * centre of mass and the wheels among the children. Both wrappers then record on the controller
 * the template it came from, which Vehicles::Spawn needs to make copies.
 */
#include "platform/vehicle/CarTemplate.hpp"

#include <cmath>

#include "platform/physics/BoxCollider.hpp"
#include "platform/vehicle/CarLight.hpp"
#include "platform/vehicle/HoodCamera.hpp"
#include "platform/vehicle/WheelCollider.hpp"

namespace vehicle {

using engine::GameObject;
using engine::Vector3;

// Spreads the gears evenly over t from 0 to 1 and cuts speeds to whole numbers. For 240 and 6
// gears, first gear gets ratio 3.2, top speed 72 and shift target 64 (64.8 cut). A single gear
// takes t = 1, which avoids dividing by zero and gives it the full speed.
std::vector<Gear> MakeGears(float maxspeed, int count) {
    count = std::max(count, 1);
    std::vector<Gear> g(count);
    for (int i = 0; i < count; ++i) {
        float t = count == 1 ? 1 : static_cast<float>(i) / (count - 1);
        // Lower gears cover less of the range; the top gear ends at the car's top speed.
        float top = maxspeed * (0.3f + 0.7f * std::pow(t, 0.85f));
        g[i].ratio = 3.2f - 2.4f * t;
        g[i].maxSpeed = static_cast<int>(top);
        g[i].targetSpeedForNextGear = static_cast<int>(top * 0.9f);
    }
    return g;
}

namespace {
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& local) {
    GameObject* go = engine::CreateGameObject(name, &parent.transform());
    go->transform().SetLocalPosition(local);
    go->layer = parent.layer;
    return go;
}
void Lamp(GameObject& parent, const std::string& name, const Vector3& local, CarLightType type) {
    Child(parent, name, local)->AddComponent<CarLight>()->type = type;
}
}  // namespace

void BuildCar(GameObject& root, const CarSpec& s) {
    // Set before the first Child call, since Child copies the parent's layer as it stands at that
    // moment.
    root.layer = s.layer;
    auto* rb = root.AddComponent<physics::Rigidbody>();
    rb->SetMass(s.mass);
    rb->SetDrag(s.drag);
    rb->SetAngularDrag(0.05f);

    GameObject* body = Child(root, "Body", {0, s.bodyBottom + s.bodySize.y * 0.5f, 0});
    body->AddComponent<physics::BoxCollider>()->SetSize(s.bodySize);
    Child(root, "COM", s.centerOfMass);

    // An unset spring is sized from the mass, so the sag at rest is about 7 cm whatever the mass:
    // 1400 kg gives 49000 N/m, and 1400 * 9.81 / (4 * 49000) = 0.07 m.
    float spring = s.suspensionSpring > 0 ? s.suspensionSpring : s.mass * 35;
    float damper = s.suspensionDamper > 0 ? s.suspensionDamper : s.mass * 3.5f;
    float sag = s.mass * 9.81f / (4 * spring);
    // Mount height that leaves the loaded wheel's centre one radius above the road: 0.34 + 0.2 -
    // 0.07 = 0.47, from which the wheel hangs 0.13 down to 0.34.
    float top = s.wheelRadius + s.suspensionDistance - sag;
    struct W {
        const char* name;
        float x, z;
        bool front;
    } ws[] = {{"Wheel FL", -s.track / 2, s.wheelBase / 2, true},
              {"Wheel FR", s.track / 2, s.wheelBase / 2, true},
              {"Wheel RL", -s.track / 2, -s.wheelBase / 2, false},
              {"Wheel RR", s.track / 2, -s.wheelBase / 2, false}};
    GameObject* wheelRoot = Child(root, "Wheels", {0, 0, 0});
    for (auto& w : ws) {
        GameObject* go = Child(*wheelRoot, w.name, {w.x, top, w.z});
        auto* wc = go->AddComponent<WheelCollider>();
        wc->radius = s.wheelRadius;
        wc->suspensionDistance = s.suspensionDistance;
        wc->suspensionSpring = spring;
        wc->suspensionDamper = damper;
        wc->frictionSlip = s.frictionSlip;
        wc->steer = w.front;
        // With drive 0 the bracket is false and matches the rear wheels; with drive 1 it is true
        // and matches the front ones.
        wc->power = s.drive == 2 || (s.drive == 1) == w.front;
        wc->handbrake = !w.front;
        wc->wheelModel = Child(root, std::string(w.name) + " Model", {w.x, s.wheelRadius, w.z});
    }

    if (s.lights) {
        GameObject* lights = Child(root, "Lights", {0, 0, 0});
        float fz = s.bodySize.z / 2, y = s.bodyBottom + s.bodySize.y * 0.45f, x = s.bodySize.x * 0.38f;
        Lamp(*lights, "Headlight L", {-x, y, fz}, CarLightType::LowBeam);
        Lamp(*lights, "Headlight R", {x, y, fz}, CarLightType::LowBeam);
        Lamp(*lights, "High Beam L", {-x, y, fz}, CarLightType::HighBeam);
        Lamp(*lights, "High Beam R", {x, y, fz}, CarLightType::HighBeam);
        Lamp(*lights, "Brake Light L", {-x, y, -fz}, CarLightType::BrakeLight);
        Lamp(*lights, "Brake Light R", {x, y, -fz}, CarLightType::BrakeLight);
        Lamp(*lights, "Reverse Light", {0, y, -fz}, CarLightType::ReverseLight);
        Lamp(*lights, "Indicator FL", {-x - 0.05f, y, fz}, CarLightType::IndicatorLeft);
        Lamp(*lights, "Indicator RL", {-x - 0.05f, y, -fz}, CarLightType::IndicatorLeft);
        Lamp(*lights, "Indicator FR", {x + 0.05f, y, fz}, CarLightType::IndicatorRight);
        Lamp(*lights, "Indicator RR", {x + 0.05f, y, -fz}, CarLightType::IndicatorRight);
    }
    GameObject* driver = s.driver ? Child(root, "Driver", {-0.35f, s.bodyBottom + 0.5f, -0.1f}) : nullptr;
    // The hood view looks from just ahead of the nose, a little above the lamps: nothing of the car
    // itself (bonnet edge, lamp lenses) sits in the bottom of the view.
    Child(root, "Hood Camera", {0, s.bodyBottom + s.bodySize.y * 0.6f, s.bodySize.z / 2 + 0.1f})
        ->AddComponent<HoodCamera>();

    auto* car = root.AddComponent<CarController>();
    car->COM = root.transform().Find("COM")->gameObject();
    car->driver = driver;
    car->engineTorque = s.engineTorque;
    car->maxEngineRPM = s.maxEngineRPM;
    car->gearShiftUpRPM = s.gearShiftUpRPM;
    car->maxspeed = s.maxspeed;
    car->gears = s.gears.empty() ? MakeGears(s.maxspeed, s.gearCount) : s.gears;
    car->brakeTorque = s.brakeTorque;
    car->steerAngle = s.steerAngle;
    car->highspeedsteerAngle = s.highspeedsteerAngle;
    car->highspeedsteerAngleAtspeed = s.highspeedsteerAngleAtspeed;
    car->normalDrag = s.drag;
    car->wheels = root.GetComponentsInChildren<WheelCollider>(true);
}

// The build function needs the prefab's own definition, which exists only once the prefab is made,
// so a shared slot is filled in afterwards. The slot is weak because the definition holds the
// function, and a strong pointer would keep both alive for ever.
engine::Prefab MakeCarPrefab(const CarSpec& spec) {
    auto self = std::make_shared<std::weak_ptr<engine::Prefab::Def>>();
    engine::Prefab p(spec.name, [spec, self](GameObject& root) {
        BuildCar(root, spec);
        engine::Prefab back;
        back.def_ = self->lock();
        root.GetComponent<CarController>()->source = back;
    });
    *self = p.def_;
    return p;
}

// The build finds its template again by path, so it needs no slot like the one in MakeCarPrefab.
void RegisterCarTemplate(const std::string& path, const CarSpec& spec) {
    engine::Resources::RegisterTemplate(path, [spec, path](GameObject& root) {
        BuildCar(root, spec);
        root.GetComponent<CarController>()->source = engine::Resources::LoadPrefab(path);
    });
}

}  // namespace vehicle

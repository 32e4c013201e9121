#pragma once
// A generic car template from a handful of numbers: body, colliders, four wheels, centre of mass,
// lights, driver and hood camera, with the controller and body set up.
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/vehicle/CarController.hpp"

namespace vehicle {

struct CarSpec {
    std::string name = "Car";
    int layer = 0;
    float mass = 1400;
    engine::Vector3 bodySize{1.8f, 1.2f, 4.4f};
    float bodyBottom = 0.35f;  // height of the body's underside above the road at rest
    engine::Vector3 centerOfMass{0, 0.55f, 0.05f};
    float wheelRadius = 0.34f;
    float wheelBase = 2.6f;
    float track = 1.56f;
    float suspensionDistance = 0.2f;
    float suspensionSpring = 0;  // 0: from the mass
    float suspensionDamper = 0;
    float frictionSlip = 1.2f;
    int drive = 0;  // 0 rear, 1 front, 2 all wheels
    float engineTorque = 380;
    float maxEngineRPM = 7000;
    float gearShiftUpRPM = 6000;
    float maxspeed = 240;
    int gearCount = 6;
    std::vector<Gear> gears;  // empty: made from maxspeed and gearCount
    float brakeTorque = 2000;
    float steerAngle = 40;
    float highspeedsteerAngle = 5;
    float highspeedsteerAngleAtspeed = 200;
    float drag = 0.01f;
    bool driver = true;
    bool lights = true;
};

// A gear table rising to maxspeed: ratios from 3.2 down to 0.8, each gear's top speed, and the
// next gear taken a little below it.
std::vector<Gear> MakeGears(float maxspeed, int count);

// Fills `root` with a car.
void BuildCar(engine::GameObject& root, const CarSpec& spec);
// A template that builds the car; spawning from its controller copies the template.
engine::Prefab MakeCarPrefab(const CarSpec& spec);
// Registers the car as a resource template at `path` (e.g. "Player Vehicles/" + name).
void RegisterCarTemplate(const std::string& path, const CarSpec& spec);

}  // namespace vehicle

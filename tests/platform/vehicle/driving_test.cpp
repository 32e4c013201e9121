/*
 * Drives simulated cars on a straight road and checks speed, handling, gears, lights, hooks and
 * stored colours against limits. The fixture's Start builds the road, spawns a car and lets it
 * settle. Run then advances fixed 0.02 s frames, calling a callback before each one to set inputs
 * or take readings. World, vehicle registry and hooks are global, so they are cleaned around each
 * test and again inside tests that compare several cars. Positions are in metres with the road
 * along +z, CarController::speed is in km/h and rigid body velocities are in m/s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/vehicle/CarLight.hpp"
#include "platform/vehicle/CarTemplate.hpp"
#include "platform/vehicle/GameHooks.hpp"
#include "platform/vehicle/HoodCamera.hpp"
#include "platform/vehicle/Vehicles.hpp"

using namespace engine;
using namespace vehicle;

namespace {

constexpr double kStep = 0.02;  // one physics step per frame

// Brings an angle into the range around zero, so 359 reads as -1. Without it a tiny tilt to the
// negative side could look like almost a full turn and fail the limits on its absolute value.
float Signed(float deg) {
    return mathf::DeltaAngle(0, deg);
}

class DrivingTest : public ::testing::Test {
  protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // Hooks must not outlive their test, because the lambdas stored there may refer to its local
    // variables. Tests that loop over cases call this themselves, since SetUp runs once per test.
    // Car pointers from before the call are dead after it.
    static void Clean() {
        Runtime::Reset();
        Vehicles::Reset();
        GameHooks::installed = {};
        physics::Physics::ResetLayerCollisions();
    }

    // A long straight road (top at y = 0) and a car on it, driven by the test.
    CarController* Start(const CarSpec& spec, float startSpeedKmh = 0, Vector3 pos = {0, 0, 0}) {
        GameObject* road = CreateGameObject("road");
        // The box is 1 high and centred at -0.5, which puts its top at 0. It reaches from z =
        // -1000 to 19000. The longest run, 80 s at up to 330 km/h, needs about 7.3 km, so no car
        // runs off the end.
        road->transform().SetPosition({0, -0.5f, 9000});
        road->AddComponent<physics::BoxCollider>()->SetSize({200, 1, 20000});
        prefab_ = MakeCarPrefab(spec);
        CarController* car =
            Vehicles::Spawn(prefab_.GetComponent<CarController>(), pos, kIdentity, true, true, true);
        // Leaves the car's inputs to the test. With this off, they come from Vehicles::inputSource
        // instead.
        car->externalController = true;
        // Converts km/h to m/s: 200 becomes about 55.6.
        if (startSpeedKmh > 0) car->rigid()->SetVelocity({0, 0, startSpeedKmh / 3.6f});
        // Half a second passes here, so a car given a start speed has already rolled some way and
        // lost a little speed. Tests take their starting position and speed after this call.
        Runtime::RunFrames(25, kStep);  // settle on the springs
        return car;
    }
    static void Run(CarController* car, float seconds, const std::function<void(CarController*)>& each = {}) {
        // Rounds instead of truncating, because a float such as 0.7f is slightly below its decimal
        // value: 0.7f / 0.02 gives just under 35 and would lose a step.
        int n = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < n; ++i) {
            // Called before the frame, so inputs set here act in that same frame, while values
            // read here are the result of the one before.
            if (each) each(car);
            Runtime::Frame(kStep);
        }
    }
    static float Roll(CarController* c) { return Signed(c->transform().eulerAngles().z); }
    static float Pitch(CarController* c) { return Signed(c->transform().eulerAngles().x); }
    static float Yaw(CarController* c) { return Signed(c->transform().eulerAngles().y); }

    Prefab prefab_;
};

// Fields not set here keep the defaults of CarSpec. Several tests have limits tuned to these
// numbers, so a change here moves their results as well.
CarSpec Fast() {
    CarSpec s;
    s.name = "Fast";
    s.maxspeed = 330;
    s.engineTorque = 460;
    return s;
}
CarSpec Slow() {
    CarSpec s;
    s.name = "Slow";
    s.mass = 1700;
    s.maxspeed = 170;
    s.engineTorque = 230;
    s.gearCount = 5;
    return s;
}

TEST_F(DrivingTest, SpawnBuildsARegisteredCarWithItsParts) {
    CarController* car = Start(Fast());
    EXPECT_EQ(car->gameObject()->name, "Fast(Clone)");
    EXPECT_EQ(Vehicles::activePlayerVehicle(), car);
    EXPECT_EQ(car->wheels.size(), 4u);
    ASSERT_TRUE(car->COM);
    EXPECT_TRUE(car->driver);
    EXPECT_NE(car->gameObject()->GetComponentInChildren<HoodCamera>(), nullptr);
    // The physics body has to use the COM object's place as its centre of mass, not one computed
    // from the colliders.
    EXPECT_NEAR(glm::length(car->rigid()->centerOfMass() - car->COM->transform().localPosition()), 0, 1e-4);
    EXPECT_EQ(car->groundedWheels, 4);
    EXPECT_NEAR(car->transform().position().y, 0, 0.05f);  // rests on its springs
    EXPECT_LT(car->speed, 1.0f);
    float y = car->transform().position().y;
    Runtime::RunFrames(10, kStep);
    EXPECT_NEAR(car->transform().position().y, y, 1e-3f);  // at rest

    // The showroom spawn: not registered, not controllable, engine off.
    CarController* shown = Vehicles::Spawn(car, {10, 0, 0}, kIdentity, false, false, false);
    EXPECT_EQ(Vehicles::activePlayerVehicle(), car);
    EXPECT_FALSE(shown->canControl);
    EXPECT_FALSE(shown->engineRunning);
    Vehicles::RegisterPlayerVehicle(shown, false, false);
    EXPECT_EQ(Vehicles::activePlayerVehicle(), shown);
}

TEST_F(DrivingTest, AccelerationAndStraightTopSpeed) {
    struct Case {
        CarSpec spec;
        float min0to100, max0to100;
    } cases[] = {{Fast(), 2.5f, 6}, {Slow(), 6, 16}};
    for (auto& c : cases) {
        Clean();
        CarController* car = Start(c.spec);
        car->inputs.throttle = 1;
        // The -1 means that 100 km/h was never reached, and it fails the lower limit below. Since
        // t is raised before the speed is read, the measured time is one step, 0.02 s, too long.
        float t100 = -1, t = 0;
        Run(car, 70, [&](CarController* k) {
            t += kStep;
            if (t100 < 0 && k->speed >= 100) t100 = t;
        });
        SCOPED_TRACE(c.spec.name);
        EXPECT_GE(t100, c.min0to100);
        EXPECT_LE(t100, c.max0to100);
        // Two percent is 6.6 km/h for the fast car and 3.4 for the slow one.
        EXPECT_NEAR(car->speed, c.spec.maxspeed, c.spec.maxspeed * 0.02f);
        EXPECT_EQ(car->currentGear, static_cast<int>(car->gears.size()) - 1);
        // Hold it: no wobble, flip or drift.
        float maxRoll = 0, maxYaw = 0, minSpeed = 1e9f;
        float x0 = car->transform().position().x;
        Run(car, 10, [&](CarController* k) {
            maxRoll = std::max(maxRoll, std::fabs(Roll(k)));
            maxYaw = std::max(maxYaw, std::fabs(Yaw(k)));
            minSpeed = std::min(minSpeed, k->speed);
            EXPECT_EQ(k->groundedWheels, 4);
        });
        EXPECT_LT(maxRoll, 0.2f);
        EXPECT_LT(maxYaw, 0.05f);
        // The first limit covers drift during these ten seconds, the second the whole drive since
        // the start at x = 0.
        EXPECT_LT(std::fabs(car->transform().position().x - x0), 0.05f);
        EXPECT_LT(std::fabs(car->transform().position().x), 0.1f);
        EXPECT_GT(minSpeed, c.spec.maxspeed * 0.97f);
    }
}

TEST_F(DrivingTest, BrakesFrom200ToAStop) {
    CarController* car = Start(Fast(), 200);
    car->inputs.brake = 1;
    float z0 = car->transform().position().z, t = 0;
    EXPECT_GT(car->speed, 195);
    // The time limit ends the loop if the car never stops, and the checks on t then fail.
    while (car->speed > 1 && t < 20) {
        Runtime::Frame(kStep);
        t += kStep;
        // The brake lights are checked only above 5 km/h, which leaves their state in the last
        // moments before standstill open.
        if (car->speed > 5) {
            EXPECT_TRUE(car->brakeLightsOn);
        }
    }
    EXPECT_GE(t, 2.5f);
    EXPECT_LE(t, 6.5f);
    EXPECT_LT(car->transform().position().z - z0, 200);
    EXPECT_LT(std::fabs(car->transform().position().x), 0.2f);
    EXPECT_LT(std::fabs(Yaw(car)), 1);
}

TEST_F(DrivingTest, LaneChangeAt200Settles) {
    CarController* car = Start(Fast(), 200);
    const float target = 3.5f;
    float maxRoll = 0, maxX = 0;
    auto drive = [&](CarController* k) {
        // Full throttle below 200 and a little above it keeps the speed near 200 during the
        // manoeuvre.
        k->inputs.throttle = k->speed < 200 ? 1.0f : 0.3f;
        float x = k->transform().position().x;
        float vx = k->rigid()->velocity().x;
        // Aims by the remaining distance and eases off by the sideways speed. At x = 0 this asks
        // for 7 degrees and is limited to 6. At x = 2.5 with 3 m/s sideways it gives 2 - 2.4 =
        // -0.4, so the car starts to straighten before it reaches the target.
        float heading = mathf::Clamp((target - x) * 2.0f - vx * 0.8f, -6.0f, 6.0f);
        k->inputs.steer = k->SteerToward(heading);
        maxRoll = std::max(maxRoll, std::fabs(Roll(k)));
        maxX = std::max(maxX, x);
    };
    Run(car, 2.5f, drive);
    EXPECT_GT(car->transform().position().x, 2.5f);  // across within the lane change time
    Run(car, 3.5f, drive);
    EXPECT_NEAR(car->transform().position().x, target, 0.2f);
    EXPECT_LT(maxX, target + 0.8f);  // small overshoot
    EXPECT_LT(std::fabs(Yaw(car)), 0.5f);
    EXPECT_LT(std::fabs(car->rigid()->angularVelocity().y), 0.02f);
    EXPECT_LT(maxRoll, 3);
    EXPECT_EQ(car->groundedWheels, 4);
    EXPECT_GT(car->speed, 185);
}

TEST_F(DrivingTest, SteeringTowardAHeadingThroughTheHook) {
    // The game's hook: the input asks for a heading off the road's direction.
    GameHooks::installed.steer = [](CarController& c, float s) { return c.SteerToward(s * 8); };
    CarController* car = Start(Fast(), 120);
    car->inputs.throttle = 0.4f;
    car->inputs.steer = 1;  // right
    Run(car, 4);
    EXPECT_NEAR(Yaw(car), 8, 1.0f);
    EXPECT_GT(car->transform().position().x, 2);  // positive steering goes toward +x
    car->inputs.steer = 0;
    Run(car, 4);
    EXPECT_NEAR(Yaw(car), 0, 0.5f);  // back parallel to the road
    car->inputs.steer = -0.5f;
    Run(car, 4);
    EXPECT_NEAR(Yaw(car), -4, 1.0f);
}

TEST_F(DrivingTest, ControlSwitchAndEngineFlag) {
    CarController* car = Start(Fast());
    car->externalController = false;
    // Asks for full throttle all the time, so whether the car moves depends on the two flags
    // alone.
    Vehicles::inputSource = [](const CarController&) {
        CarInputs in;
        in.throttle = 1;
        return in;
    };
    struct Case {
        bool control, engine;
        bool moves;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (auto& c : cases) {
        // All cases share one car, so any speed left from the last one has to be removed first.
        car->rigid()->SetVelocity({0, 0, 0});
        Vehicles::SetControl(car, c.control);
        Vehicles::SetEngine(car, c.engine);
        Run(car, 2);
        EXPECT_EQ(car->speed > 20, c.moves) << c.control << c.engine << " " << car->speed;
        if (!c.engine) {
            EXPECT_LT(car->engineRPM, 50);
        }
    }
    // The last case had control switched on, so the source's throttle must have arrived in the
    // car's inputs.
    EXPECT_EQ(car->inputs.throttle, 1);
}

TEST_F(DrivingTest, GearboxShiftsUpOnlyAtTheShiftRpmAndNextGearSpeed) {
    for (float shiftRpm : {5000.0f, 6800.0f}) {
        Clean();
        CarSpec s = Fast();
        s.gearShiftUpRPM = shiftRpm;
        CarController* car = Start(s);
        car->inputs.throttle = 1;
        int gear = car->currentGear;
        int shifts = 0;
        float lastSpeed = 0, lastRpm = 0;
        Run(car, 40, [&](CarController* k) {
            // The shift happened in the frame between two callbacks, so its conditions are checked
            // against the speed and rpm stored on the previous call. The old gear still indexes
            // the gear that was left. Any change other than one gear up fails, so shifting down or
            // skipping a gear is ruled out too.
            if (k->currentGear != gear) {
                ASSERT_EQ(k->currentGear, gear + 1);
                EXPECT_GE(lastRpm, shiftRpm);
                EXPECT_GE(lastSpeed, static_cast<float>(k->gears[gear].targetSpeedForNextGear));
                gear = k->currentGear;
                ++shifts;
            }
            lastSpeed = k->speed;
            lastRpm = k->engineRPM;
        });
        EXPECT_EQ(shifts, static_cast<int>(car->gears.size()) - 1) << shiftRpm;
    }
}

TEST_F(DrivingTest, RecoversAfterLeavingTheGround) {
    CarController* car = Start(Fast(), 150);
    // Off a ramp: up in the air, nose high and rolled.
    car->rigid()->SetPosition(car->transform().position() + Vector3(0, 3, 0));
    // A negative pitch lifts the nose.
    car->rigid()->SetRotation(Euler(-8, 0, 12));
    car->inputs.throttle = 0.5f;
    // In 0.3 s a body falls less than half a metre under normal gravity, so a car lifted by 3 m is
    // still in the air.
    Run(car, 0.3f);
    EXPECT_LT(car->groundedWheels, 4);
    Run(car, 4, [](CarController* k) { k->inputs.steer = k->SteerToward(0); });
    EXPECT_EQ(car->groundedWheels, 4);
    EXPECT_LT(std::fabs(Roll(car)), 1);
    EXPECT_LT(std::fabs(Pitch(car)), 1);
    EXPECT_LT(std::fabs(Yaw(car)), 3);
    EXPECT_GT(car->speed, 100);
}

TEST_F(DrivingTest, NitroAddsDriveAndUsesItsAmount) {
    float speeds[2];
    float amounts[2];
    // Both passes ask for boost and differ only in useNOS. The first must therefore leave the
    // amount at 100, and the second uses 20 per second for 3 s, which leaves about 40.
    for (int useNos = 0; useNos < 2; ++useNos) {
        Clean();
        CarController* car = Start(Fast(), 150);
        car->useNOS = useNos;
        car->inputs.throttle = 1;
        car->inputs.boost = 1;
        Run(car, 3);
        speeds[useNos] = car->speed;
        amounts[useNos] = car->NoS;
    }
    // A burst's push is felt: tens of km/h, not a step the speedometer barely shows.
    EXPECT_GT(speeds[1], speeds[0] + 40);
    EXPECT_FLOAT_EQ(amounts[0], 100);
    EXPECT_NEAR(amounts[1], 100 - 3 * 20, 1);
}

TEST_F(DrivingTest, SameInputsGiveTheSameTrajectoryBitForBit) {
    auto run = [&] {
        Clean();
        CarController* car = Start(Fast());
        std::vector<float> trace;
        int i = 0;
        Run(car, 20, [&](CarController* k) {
            k->inputs.throttle = 1;
            k->inputs.steer = std::sin(i * 0.05f) * 0.3f;
            // Brakes for the last 3 s of every 9 s: frames 300 to 449, then 750 to 899. Along with
            // the changing steering this takes the run through acceleration, turning and braking.
            k->inputs.brake = (i / 150) % 3 == 2 ? 0.6f : 0;
            ++i;
            Vector3 p = k->transform().position();
            Quaternion q = k->transform().rotation();
            // Nine floats per frame, starting with x. The final check steps back nine from the end
            // to find the last x, so the two must change together.
            trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, k->speed, k->engineRPM});
        });
        return trace;
    };
    std::vector<float> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes, which is stricter than comparing values: 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_GT(std::fabs(a[a.size() - 9]), 1.0f);  // it did turn
}

TEST_F(DrivingTest, LightsFollowTheirFlags) {
    CarController* car = Start(Fast(), 80);
    auto lit = [&](CarLightType t) {
        int n = 0;
        for (auto* l : car->gameObject()->GetComponentsInChildren<CarLight>(true))
            n += l->type == t && l->lit;
        return n;
    };
    car->lowBeamHeadLightsOn = true;
    car->indicatorsOn = IndicatorsOn::All;
    car->inputs.brake = 0.3f;
    Runtime::Frame(kStep);
    int leftOn = 0, rightOn = 0, frames = 0;
    Run(car, 2, [&](CarController*) {
        // Counts a frame only when both lamps of that side are lit.
        leftOn += lit(CarLightType::IndicatorLeft) == 2;
        rightOn += lit(CarLightType::IndicatorRight) == 2;
        ++frames;
    });
    EXPECT_EQ(lit(CarLightType::LowBeam), 2);
    EXPECT_EQ(lit(CarLightType::HighBeam), 0);
    EXPECT_EQ(lit(CarLightType::BrakeLight), 2);
    // Two seconds are 100 frames, so about 50 of them lit, with 3 either way for where the
    // blinking starts and ends.
    EXPECT_NEAR(leftOn, frames / 2, 3);  // blinking half the time
    EXPECT_EQ(leftOn, rightOn);
    car->indicatorsOn = IndicatorsOn::Left;
    car->highBeamHeadLightsOn = true;
    car->inputs.brake = 0;
    car->inputs.throttle = 0.2f;
    // Lets the new flags reach the lights before the counting starts again.
    Runtime::Frame(kStep);
    rightOn = 0;
    Run(car, 1, [&](CarController*) { rightOn += lit(CarLightType::IndicatorRight); });
    EXPECT_EQ(rightOn, 0);
    EXPECT_EQ(lit(CarLightType::HighBeam), 2);
    // Off the brake with the headlights on, the brake lights glow on as tail lamps, dimmer.
    EXPECT_EQ(lit(CarLightType::BrakeLight), 2);
    for (auto* l : car->gameObject()->GetComponentsInChildren<CarLight>(true)) {
        if (l->type == CarLightType::BrakeLight) {
            EXPECT_FLOAT_EQ(l->intensity, l->maxIntensity * CarController::kTailLampShare);
        }
    }
    car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = false;
    Runtime::Frame(kStep);
    EXPECT_EQ(lit(CarLightType::BrakeLight), 0);
}

TEST_F(DrivingTest, HardHitsReachTheCollisionHook) {
    int hits = 0;
    float lastSpeed = 0;
    GameHooks::installed.collision = [&](CarController&, const Collision& c) {
        ++hits;
        lastSpeed = Magnitude(c.relativeVelocity);
    };
    CarController* car = Start(Fast(), 60);
    GameObject* wall = CreateGameObject("wall");
    // Centred 1 above the car and 3 high, the wall starts below the road's surface, so the car
    // can't pass under it. At 60 km/h, about 16.7 m/s, the car covers the 30 m well within the 3 s
    // run.
    wall->transform().SetPosition(car->transform().position() + Vector3(0, 1, 30));
    wall->AddComponent<physics::BoxCollider>()->SetSize({10, 3, 0.5f});
    Run(car, 3);
    // Exactly one call: staying in contact after the crash must not report it again.
    EXPECT_EQ(hits, 1);
    EXPECT_GT(lastSpeed, 10);
    EXPECT_LT(car->transform().position().z, wall->transform().position().z);
}

TEST_F(DrivingTest, ColourStorageFormat) {
    prefs::PlayerPrefs::UseInMemory();
    // Pins the exact stored text. A round trip alone would still pass if writing and reading
    // changed together, yet colours saved earlier could no longer be read.
    EXPECT_EQ(Vehicles::EncodeColor(Color(1, 0, 0, 1)), "AAAAgD8AAAAAAAAAAAAAgD8=");
    Vehicles::SetColor("CarBodyColor", Color(0.25f, 0.5f, 0.75f, 1));
    // Quarters are exact in binary floating point, so the colour can be compared for equality.
    EXPECT_EQ(Vehicles::GetColor("CarBodyColor", Color::White()), Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(Vehicles::GetColor("Missing", Color::Green()), Color::Green());
    struct Case {
        const char* text;
    } bad[] = {{"AQAAgD8AAAAAAAAAAAAAgD8="}, {"AAAAgD8AAAAAAAAA"}, {"!!!!"}, {"AAAAgD8="}};
    for (auto& c : bad) {
        prefs::PlayerPrefs::SetString("Bad", c.text);
        // Text that can't be read gives a fully transparent black, not the fallback passed in. The
        // fallback is for keys that don't exist.
        EXPECT_EQ(Vehicles::GetColor("Bad", Color::White()), Color(0, 0, 0, 0)) << c.text;
    }
    prefs::PlayerPrefs::Close();
}

// A wheel change measures the new model by its own size, whatever angle the old wheel had
// turned to.
TEST_F(DrivingTest, ANewWheelSetTakesTheRadiusOfItsModel) {
    CarController* car = Start(Slow());
    Resources::RegisterTemplate("Test Wheel", [](GameObject& root) {
        // The wheel's true radius is 0.4. Measured as an upright box around a wheel box turned by
        // 45 degrees it would come out near 0.57, far outside the tolerance below.
        root.AddComponent<render::MeshRenderer>(render::meshes::Wheel(0.4f, 0.25f),
                                                std::make_shared<render::Material>("Wheel"));
    });
    for (auto* w : car->wheels)
        if (auto* m = w->wheelModel.Get()) m->transform().SetRotation(Euler(45, 0, 0));
    Vehicles::ChangeWheels(car, Resources::LoadPrefab("Test Wheel"), true);
    for (auto* w : car->wheels) EXPECT_NEAR(w->radius, 0.4f, 0.01f);
    // One second for the car to settle on its new wheels before its height is checked.
    Runtime::RunFrames(50, kStep);
    EXPECT_NEAR(car->transform().position().y, 0, 0.3f);
}

// A step that throws the chassis into NaN leaves the car where the step began, at rest, and it
// drives on from there.
TEST_F(DrivingTest, AChassisThrownIntoNaNIsPutBack) {
    CarController* car = Start(Slow());
    const Vector3 before = car->transform().position();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    car->rigid()->SetAngularVelocity({nan, 0, 0});
    Runtime::Frame(kStep);
    const Vector3 after = car->transform().position();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
    EXPECT_LT(Distance(after, before), 0.05f);
    // Compared exactly, because the car is put back at rest and not merely slowed down.
    EXPECT_EQ(car->rigid()->velocity(), Vector3(0));
    Run(car, 3, [](CarController* c) { c->inputs.throttle = 1; });
    // A NaN left anywhere in the motion would fail here as well, since comparisons with NaN are
    // false.
    EXPECT_GT(car->speed, 20);
    EXPECT_GT(car->transform().position().z, before.z + 5);
}

}  // namespace

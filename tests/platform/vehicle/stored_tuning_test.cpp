// Stored suspension tuning feeds the physics: values that are not finite or that no real car
// could take fall back to the car's own, so the car still drives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarTemplate.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "platform/vehicle/WheelCollider.hpp"

using namespace engine;
using namespace vehicle;

namespace {

// Runs each stored value through a whole cycle: reset the shared runtime, spawn a car, record its
// wheels, store the value, load the tuning, then compare and drive. The value is stored after the
// spawn because its key starts with the spawned object's name, and before `LoadStats`, which is
// the step under test.
void Clean() {
    Runtime::Reset();
    Vehicles::Reset();
    physics::Physics::ResetLayerCollisions();
    prefs::PlayerPrefs::UseInMemory();
}

TEST(StoredTuning, ValuesNoCarCouldTakeKeepTheCarsOwnAndItStillDrives) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* suffix;
        float stored;
        bool taken;
    } cases[] = {
        {"FrontSuspensionSprings", nan, false},    {"FrontSuspensionSprings", inf, false},
        {"RearSuspensionSprings", 1e30f, false},   {"RearSuspensionDampers", -inf, false},
        {"FrontSuspensionDampers", 0, false},      {"FrontSuspensionDistances", nan, false},
        {"RearSuspensionDistances", -0.3f, false}, {"RearSuspensionDistances", 50, false},
        {"FrontSuspensionSprings", 60000, true},   {"RearSuspensionDampers", 5000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " = " + std::to_string(c.stored));
        Clean();
        GameObject* road = CreateGameObject("road");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the car spawns;
        // along z it runs from -100 to 1900.
        road->transform().SetPosition({0, -0.5f, 900});
        road->AddComponent<physics::BoxCollider>()->SetSize({200, 1, 2000});
        CarSpec spec;
        spec.name = "Tuned";
        Prefab prefab = MakeCarPrefab(spec);
        CarController* car =
            Vehicles::Spawn(prefab.GetComponent<CarController>(), {0, 0, 0}, kIdentity, true, true, true);
        car->externalController = true;
        std::vector<float> before;
        // One sum per wheel covers all three settings. A NaN that got through would fail the later
        // comparison too, since NaN equals nothing.
        for (auto* w : car->wheels)
            before.push_back(w->suspensionSpring + w->suspensionDamper + w->suspensionDistance);

        const std::string key = car->gameObject()->name + c.suffix;
        ASSERT_TRUE(prefs::PlayerPrefs::SetFloat(key, c.stored));
        LogCapture log;
        Vehicles::LoadStats(car);
        // True only for a match at position 0, so "RearSuspensionDampers" gives false.
        const bool front = std::string(c.suffix).rfind("Front", 0) == 0;
        for (size_t i = 0; i < car->wheels.size(); ++i) {
            const auto* w = car->wheels[i];
            const float now = w->suspensionSpring + w->suspensionDamper + w->suspensionDistance;
            // A refused value must leave all wheels alone; an accepted one may alter only its own
            // axle, with `steer` marking the front wheels.
            if (!c.taken || w->steer != front) {
                EXPECT_EQ(now, before[i]) << "wheel " << i;
            }
        }
        if (!c.taken) {
            EXPECT_TRUE(log.Contains(key)) << log.Text();
        }

        // Half a second at rest, then five seconds of full throttle.
        Runtime::RunFrames(25, 0.02);
        car->inputs.throttle = 1;
        Runtime::RunFrames(250, 0.02);
        // Checked separately because an infinite speed would pass the test for more than 60.
        EXPECT_TRUE(std::isfinite(car->speed));
        EXPECT_GT(car->speed, 60) << "the car barely moves";
    }
    Clean();
}

}  // namespace

// How the catalogue's cars answer the steering keys at highway speed, in the real race scene on an
// empty road: a tap of the key moves the car sideways, a lane change keeps the speed, and a heavy
// car turns slower than a light one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "game/content/Content.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Tap {
    float sideways = 0;    // m moved toward the key's side, once settled
    float speedAfter = 0;  // km/h 2.5 s after the key went down
    float maxHeading = 0;  // degrees off the road's direction
};

class Handling : public testsupport::ContentFixture<> {
  protected:
    static int CarIndex(const std::string& name) {
        const auto& cars = KL_PlayerCars::Instance()->cars;
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i].playerCar == name) return static_cast<int>(i);
        return -1;
    }

    // Drives the car to `kmh` with the throttle held, then holds the Left key for `hold` seconds
    // (none: straight on) and drives on; with `coast` the throttle is let go at `kmh`.
    Tap Drive(const std::string& car, float kmh, double hold, bool coast = false) {
        SetUp();
        KL_PlayerHandler* p = StartRaceDay(CarIndex(car), 1, true);
        input::Input::InjectKey("Up", true);
        auto* gph = KL_GamePlayHandler::Instance();
        Tap t;
        if (!p) return t;
        // From the right-hand lane, so the whole road to the left is free.
        p->Rigid()->SetPosition(p->transform().position() +
                                engine::Vector3(3.9f - p->transform().position().x, 0, 0));
        for (int i = 0; i < 60 * 40 && (!gph->gameStarted || p->CarController()->speed < kmh); ++i)
            Runtime::Frame(kFrame);
        if (coast) input::Input::InjectKey("Up", false);
        const float x0 = p->transform().position().x;
        auto heading = [&] {
            return std::fabs(engine::mathf::DeltaAngle(0, p->transform().eulerAngles().y));
        };
        int frames = 0;
        auto run = [&](double seconds) {
            for (int i = 0; i < std::lround(seconds / kFrame); ++i, ++frames) {
                Runtime::Frame(kFrame);
                t.maxHeading = std::max(t.maxHeading, heading());
            }
        };
        if (hold > 0) {
            input::Input::InjectKey("Left", true);
            run(hold);
            input::Input::InjectKey("Left", false);
        }
        run(2.5 - frames * kFrame);
        t.speedAfter = p->CarController()->speed;
        t.sideways = x0 - p->transform().position().x;
        TearDown();
        return t;
    }
};

// A tap changes lanes and a longer hold steers further, each keeping the speed: the tutorial's
// car, the lightest and the heaviest of the catalogue, throttle held at 110 km/h.
TEST_F(Handling, ALaneChangeAtHighwaySpeedIsATapAndKeepsTheSpeed) {
    constexpr float kLane = 2.6f;
    struct Case {
        double hold;
        float minSideways, maxSideways;
        float maxCost;  // km/h against driving straight on
    } cases[] = {{0.1, 0.6f, kLane, 2}, {0.25, kLane, 2 * kLane, 3}, {0.4, 1.5f * kLane, 3 * kLane, 4}};
    for (const char* car : {"Supercar", "Hatchback", "Electric"}) {
        const float straight = Drive(car, 110, 0).speedAfter;
        float last = 0;
        for (const Case& c : cases) {
            const Tap t = Drive(car, 110, c.hold);
            std::printf("[ handling ] %-9s key held %.2f s at 110 km/h: %.2f m sideways, costs %.1f km/h\n",
                        car, c.hold, t.sideways, straight - t.speedAfter);
            SCOPED_TRACE(std::string(car) + " held " + std::to_string(c.hold));
            EXPECT_GE(t.sideways, c.minSideways);
            EXPECT_LE(t.sideways, c.maxSideways);
            EXPECT_GT(t.sideways, last);  // longer steers more
            EXPECT_LE(straight - t.speedAfter, c.maxCost);
            last = t.sideways;
        }
    }
}

TEST_F(Handling, ALightCarTurnsFasterThanAHeavyOne) {
    const Tap light = Drive("Hatchback", 110, 0.3), heavy = Drive("Electric", 110, 0.3);
    std::printf("[ handling ] 0.3 s at 110 km/h turns the Hatchback %.1f degrees, the Electric %.1f\n",
                light.maxHeading, heavy.maxHeading);
    EXPECT_GT(light.maxHeading, heavy.maxHeading * 1.15f);
}

}  // namespace

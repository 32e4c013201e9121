// A nitro burst in the real race scene, spent with the nitro key: the car's "nitro" clip plays and
// its exhaust flames burn while the burst runs, and the burst is a gain a player feels.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/data/KL_API.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

constexpr double kFrame = 1.0 / 60;

class Nitro : public testsupport::ContentFixture<> {
  protected:
    // The first run's car on an empty road, throttle held up to `kmh`.
    vehicle::CarController* RaceAt(float kmh) {
        KL_API::AddNOS(1);
        KL_PlayerHandler* p = StartRaceDay(13, 1, true);
        input::Input::InjectKey("Up", true);
        auto* gph = KL_GamePlayHandler::Instance();
        vehicle::CarController* car = p ? p->CarController() : nullptr;
        for (int i = 0; car && i < 60 * 40 && (!gph->gameStarted || car->speed < kmh); ++i)
            Runtime::Frame(kFrame);
        return car;
    }
    static int FlamesLit(vehicle::CarController& car) {
        int n = 0;
        for (auto& fx : car.nitroEffects) n += fx && fx->activeInHierarchy();
        return n;
    }
    static void Run(double seconds) {
        for (int i = 0; i < std::lround(seconds / kFrame); ++i) Runtime::Frame(kFrame);
    }
};

TEST_F(Nitro, ABurstPlaysTheClipShowsTheFlamesAndPulls) {
    float without = 0;
    {
        vehicle::CarController* car = RaceAt(150);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(FlamesLit(*car), 0);
        Run(1.5);
        without = car->speed;
        EXPECT_FALSE(car->nitroSource && car->nitroSource->isPlaying());
    }
    TearDown();
    SetUp();
    vehicle::CarController* car = RaceAt(150);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->nitroEffects.size(), 2u);
    input::Input::InjectKey("Left Shift", true);
    Run(0.1);
    input::Input::InjectKey("Left Shift", false);
    EXPECT_EQ(KL_API::GetNOSCount(), 0);
    EXPECT_TRUE(car->boosting);
    ASSERT_TRUE(car->nitroSource);
    EXPECT_TRUE(car->nitroSource->isPlaying());
    EXPECT_EQ(car->nitroSource->clip->name(), "nitro");
    EXPECT_EQ(FlamesLit(*car), 2);
    Run(1.4);
    std::printf("[ nitro ] 1.5 s from 150 km/h: %.0f km/h with a burst, %.0f without\n", car->speed, without);
    EXPECT_GT(car->speed, without + 25);  // not a small step that goes unnoticed
    EXPECT_TRUE(car->nitroSource->isPlaying());
    Run(4);  // the burst is over
    EXPECT_FALSE(car->boosting);
    EXPECT_FALSE(car->nitroSource->isPlaying());
    EXPECT_EQ(FlamesLit(*car), 0);
}

}  // namespace

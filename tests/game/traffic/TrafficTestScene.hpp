#pragma once
// A race scene with the road world for the traffic tests: the race controller with the test
// player car (it stays where the test places it and reads the speed the test gives it), a main
// camera the test moves (or the race camera rig), and the content's lanes, road, traffic pool and
// world shift.
#include <gtest/gtest.h>

#include <memory>

#include "game/content/Content.hpp"
#include "game/content/TrafficContent.hpp"
#include "game/traffic/KL_FixFloatingOrigin.hpp"
#include "game/traffic/KL_RoadPooling.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/render/Camera.hpp"
#include "tests/support/RaceCarFixture.hpp"
#include "tests/support/RaceTestScene.hpp"

namespace traffic_test {

using engine::Vector3;
constexpr double kFrame = 1.0 / 60.0;

inline std::shared_ptr<KL_TrafficInfo> Table(std::vector<std::string> cars = {"Sedan", "Van", "Bus", "Taxi"},
                                             int maxCars = 15) {
    auto t = std::make_shared<KL_TrafficInfo>();
    t->trafficCars = std::move(cars);
    t->maxCarsInScene = maxCars;
    return t;
}

struct World {
    race_test::Scene race;
    content::RoadWorld road;
    render::Camera* camera = nullptr;
    KL_CarCamera* rig = nullptr;
    KL_TrafficPooling* pool() const { return road.traffic.Get(); }
    KL_PlayerHandler* player() const { return race.player(); }
    // With the race camera rig the rig moves, with the camera on it; it follows the car again
    // from the next frame.
    void SetCameraZ(float z) {
        engine::Transform& t = rig ? rig->transform() : camera->transform();
        t.SetPosition({0, 3, z});
    }
};

struct Options {
    std::shared_ptr<KL_TrafficInfo> table = Table();
    KL_GamePlayHandler::Mode mode = KL_GamePlayHandler::Mode::OneWay;
    KL_GamePlayHandler::DayOrNight dayOrNight = KL_GamePlayHandler::DayOrNight::Day;
    float cameraZ = 100;  // past z 20, so parked cars are placed on the first race frame
    bool camera = true;
    bool cameraRig = false;  // the race camera rig in place of a plain main camera
};

inline void FreshState() {
    race_test::FreshState();
    content::RegisterLayers();
    content::RegisterTrafficContent();
}

// Builds the scene and runs the countdown; the race has started, no traffic update has run yet
// unless `runFirstFrame`.
inline World Start(const Options& o = {}) {
    World w;
    race_test::SceneOptions so;
    so.dayOrNight = o.dayOrNight;
    {
        engine::ConstructionScope scope;
        w.race = race_test::Build(so);
        if (o.cameraRig) {
            auto r = race_car::BuildCameraRig();
            w.rig = r.rig;
            w.camera = r.camera;
        } else if (o.camera) {
            auto* cam = engine::CreateGameObject("Main Camera");
            cam->tag = "MainCamera";
            w.camera = cam->AddComponent<render::Camera>();
        }
        w.road = content::BuildRoadWorld({});
    }
    w.race.gph->mode = o.mode;
    w.race.gph->currentLevel->TrafficInfo = o.table;
    if (w.camera) w.SetCameraZ(o.cameraZ);
    // The countdown: the pool waits for gameStarted.
    for (int i = 0; i < 400 && !w.race.gph->gameStarted; ++i) {
        engine::Runtime::Frame(kFrame);
        w.race.gph->mode = o.mode;
    }
    return w;
}

inline std::vector<float> LaneZs(const KL_TrafficPooling& pool, int lane) {
    std::vector<float> z;
    for (auto& c : pool.lines[lane].currentCarsInLine) z.push_back(c->transform().position().z);
    return z;
}

class TrafficTest : public ::testing::Test {
  protected:
    void SetUp() override { FreshState(); }
    void TearDown() override { engine::Runtime::Reset(); }
};

}  // namespace traffic_test

// The cost of one race frame (logic and physics, no drawing) with the default traffic and with 60
// cars; first a line on how it grows with the traffic (18, 60 and 200 cars on a road that grows with
// the pool, so that every car drives: the cost per driving car should stay flat); and (with --soak [hours])
// an endless race at top speed: positions stay finite and inside the shifted bounds, the pool keeps its size,
// memory stays flat; placements per frame are counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/content/Content.hpp"
#include "game/content/TrafficContent.hpp"
#include "game/traffic/KL_FixFloatingOrigin.hpp"
#include "game/traffic/KL_RoadPooling.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "tests/support/RaceCarFixture.hpp"
#include "tests/support/RaceTestScene.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Drives the test player car at a fixed speed along +z; the race camera rig follows it.
struct Driver : engine::Component {
    engine::Ref<KL_PlayerHandler> player;
    engine::Ref<render::Camera> camera;
    float kmh = 200;
    void Update() override {
        if (!player) return;
        race_car::Place(*player, player->transform().position() +
                                     engine::Vector3(0, 0, kmh / 3.6f * engine::Time::deltaTime()));
        race_car::SetSpeed(*player, kmh);
    }
    int ExecutionOrder() const override { return -200; }
};

struct Race {
    race_test::Scene scene;
    content::RoadWorld world;
    Driver* driver = nullptr;
};

Race Build(std::shared_ptr<KL_TrafficInfo> table, float kmh, bool endless) {
    race_test::FreshState();
    content::RegisterLayers();
    content::RegisterTrafficContent();
    Race r;
    {
        engine::ConstructionScope scope;
        r.scene = race_test::Build({});
        auto rig = race_car::BuildCameraRig();
        r.world = content::BuildRoadWorld({});
        r.driver = engine::CreateGameObject("Driver")->AddComponent<Driver>();
        r.driver->camera = rig.camera;
        r.driver->kmh = kmh;
    }
    r.scene.gph->isEndlessMode = endless;
    if (table) r.scene.gph->currentLevel->TrafficInfo = table;
    engine::Runtime::Frame(kFrame);  // start steps: the car is spawned, the pool built
    r.driver->player = r.scene.player();
    if (auto* p = r.scene.player()) p->canCrash = false;
    for (int i = 0; i < 400 && !r.scene.gph->gameStarted; ++i) engine::Runtime::Frame(kFrame);
    return r;
}

std::shared_ptr<KL_TrafficInfo> Endless() {
    auto* props = KL_KorvelProperties::Instance();
    return props ? props->endlessTrafficInfo : nullptr;
}

void RunFrames(benchmark::State& state, int cars) {
    auto table = std::make_shared<KL_TrafficInfo>(*Endless());
    if (cars > 0) table->maxCarsInScene = cars;
    Race r = Build(table, 220, false);
    for (int i = 0; i < 300; ++i) engine::Runtime::Frame(kFrame);
    for (auto _ : state) engine::Runtime::Frame(kFrame);
    state.counters["cars"] = static_cast<double>(r.world.traffic->_trafficCars.size());
    state.counters["bodies"] = physics::Physics::BodyCount();
    engine::Runtime::Reset();
}

struct FrameCost {
    double micros = 0;  // mean race frame, median of rounds
    size_t pool = 0;    // cars the pool really held
    double onRoad = 0;  // of them on the road, on average (the others wait parked for room)
};

// The cost of a race frame with a table asking for `cars` in the pool. The endless table fills its
// road with its 18 cars; for a bigger pool the road ahead (the placement window's far edge, and with
// it the recycle distance) grows in step, so the traffic is as dense as with 18 cars and none of
// them waits parked for room.
FrameCost FrameMicros(int cars) {
    FrameCost cost;
    std::vector<double> rounds;
    for (int round = 0; round < 3; ++round) {
        auto table = std::make_shared<KL_TrafficInfo>(*Endless());
        const int base = table->maxCarsInScene;
        table->maxCarsInScene = cars;
        if (cars > base) table->maxStartRange *= static_cast<float>(cars) / static_cast<float>(base);
        Race r = Build(table, 220, false);
        cost.pool = r.world.traffic->_trafficCars.size();
        for (int i = 0; i < 300; ++i) engine::Runtime::Frame(kFrame);
        constexpr int kFrames = 600;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) engine::Runtime::Frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        long active = 0;
        for (int i = 0; i < kFrames; ++i) {
            engine::Runtime::Frame(kFrame);
            active += r.world.traffic->_currCarsInScene;
        }
        cost.onRoad += static_cast<double>(active) / kFrames / 3;
        rounds.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kFrames);
        engine::Runtime::Reset();
    }
    std::sort(rounds.begin(), rounds.end());
    cost.micros = rounds[rounds.size() / 2];
    return cost;
}

// The figures name the pool sizes really run and the cars really on the road, so that a capped pool
// or a parked crowd cannot pass for a full one.
void TrafficScaling() {
    const FrameCost c18 = FrameMicros(18), c60 = FrameMicros(60), c200 = FrameMicros(200);
    auto perCar = [](const FrameCost& c) { return c.onRoad > 0 ? c.micros / c.onRoad : 0.0; };
    std::printf(
        "race frame with 18, 60, 200 traffic cars: %.1f, %.1f, %.1f us; 200 cars cost %.1fx 18 cars "
        "(pools run: %zu, %zu, %zu cars; on the road on average: %.1f, %.1f, %.1f)\n",
        c18.micros, c60.micros, c200.micros, c200.micros / c18.micros, c18.pool, c60.pool, c200.pool,
        c18.onRoad, c60.onRoad, c200.onRoad);
    std::printf(
        "race frame per driving car with 18, 60, 200 cars: %.2f, %.2f, %.2f us; 200 against 18: %.2fx "
        "(flat: 1.3x or less)\n",
        perCar(c18), perCar(c60), perCar(c200), perCar(c200) / perCar(c18));
}

long RssKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Returns 0 when every check held.
// With `tuned`, the endless table with a later speed anchor and a nearer window, so that at top
// speed no placement lands beyond the recycle distance.
int Soak(double hours, float kmh, bool tuned) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::shared_ptr<KL_TrafficInfo> table;
    if (tuned) {
        table = std::make_shared<KL_TrafficInfo>(*Endless());
        table->minMaxStartRangeSpeedAnchor = 300;
        table->minStartRange = 200;
    }
    if (table) *KL_KorvelProperties::Instance()->endlessTrafficInfo = *table;
    Race r = Build(nullptr, kmh, true);
    auto* pool = r.world.traffic.Get();
    auto* shift = r.world.worldShift.Get();
    const size_t poolSize = pool->_trafficCars.size();
    const float recycle = pool->trafficInfo ? pool->trafficInfo->RecycleDistance() : 0;
    const long frames = static_cast<long>(hours * 3600 * 60);
    long placements = 0, maxPerFrame = 0, beyondRecycle = 0, failures = 0;
    long rssAt5 = 0;
    size_t objects0 = engine::Runtime::ObjectCount();
    for (long f = 0; f < frames; ++f) {
        engine::Runtime::Frame(kFrame);
        placements += pool->lastPlacements;
        maxPerFrame = std::max<long>(maxPerFrame, pool->lastPlacements);
        float camZ = r.driver->camera->transform().position().z;
        auto check = [&](const engine::Vector3& p, const char* what) {
            if (!engine::IsFinite(p) || p.z > 1000 + 2 * recycle || p.z < -1100) {
                if (failures++ < 3)
                    std::printf("bad %s position z=%f at frame %ld (race running %d)\n", what, p.z, f,
                                r.scene.gph->gameStarted ? 1 : 0);
            }
        };
        check(r.scene.player()->transform().position(), "player");
        for (auto& c : pool->_trafficCars) {
            auto p = c->transform().position();
            check(p, "traffic");
            if (p.z < -1100 && failures < 2)
                std::printf(
                    "  car line %d changing %d started %d crashed %d speed %f target %f x %f active %d\n",
                    c->currentLine, static_cast<int>(c->changingLines), c->hasStartedChangingLine, c->crashed,
                    c->currentSpeed, c->targetSpeed, p.x, c->gameObject()->activeSelf());
            if (c->gameObject()->activeSelf() && p.z > camZ + recycle) beyondRecycle++;
        }
        for (auto& rd : r.world.road->roads) check(rd->transform().position(), "road");
        if (f == 5 * 60 * 60) rssAt5 = RssKb();
    }
    long rssEnd = RssKb();
    bool poolOk =
        pool->_trafficCars.size() == poolSize && pool->_currCarsInScene == static_cast<int>(poolSize);
    bool objectsOk = engine::Runtime::ObjectCount() == objects0;
    std::printf("soak: %.2f h at %.0f km/h, %ld frames, %d world shifts, pool %zu (active %d)\n", hours, kmh,
                frames, shift->shifts, poolSize, pool->_currCarsInScene);
    std::printf(
        "placements: %.4f per frame on average, at most %ld in one frame; %ld car-frames beyond the "
        "recycle distance\n",
        static_cast<double>(placements) / static_cast<double>(frames), maxPerFrame, beyondRecycle);
    std::printf("objects %zu -> %zu, RSS %ld kB at 5 min -> %ld kB at the end, bad positions %ld\n", objects0,
                engine::Runtime::ObjectCount(), rssAt5, rssEnd, failures);
    bool memOk = rssAt5 <= 0 || rssEnd - rssAt5 < 8 * 1024;
    engine::Runtime::Reset();
    return (failures == 0 && poolOk && objectsOk && memOk) ? 0 : 1;
}

}  // namespace

static void BM_RaceFrameDefaultTraffic(benchmark::State& state) {
    RunFrames(state, 0);
}
BENCHMARK(BM_RaceFrameDefaultTraffic)->Unit(benchmark::kMicrosecond);
static void BM_RaceFrame60TrafficCars(benchmark::State& state) {
    RunFrames(state, 60);
}
BENCHMARK(BM_RaceFrame60TrafficCars)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Resources::SetAssetsDir(TR_ASSETS_DIR);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--soak") == 0) {
            double hours = i + 1 < argc ? std::atof(argv[i + 1]) : 1.0;
            float kmh = i + 2 < argc ? static_cast<float>(std::atof(argv[i + 2])) : 360.0f;
            bool tuned = false;
            for (int j = 1; j < argc; ++j) tuned |= std::strcmp(argv[j], "--tuned") == 0;
            return Soak(hours > 0 ? hours : 1.0, kmh, tuned);
        }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    // --cars N: only the race frame with a pool of N, for a profiler.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cars") == 0) {
            const FrameCost c = FrameMicros(std::max(1, std::atoi(argv[i + 1])));
            std::printf(
                "race frame with %zu traffic cars (%.1f on the road): %.1f us, %.2f us a driving car\n",
                c.pool, c.onRoad, c.micros, c.onRoad > 0 ? c.micros / c.onRoad : 0.0);
            return 0;
        }
    TrafficScaling();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

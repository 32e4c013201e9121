// One physics step of a race: the player's car at speed and 60 traffic cars on a straight road.
#include "platform/physics/Physics.hpp"

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/vehicle/CarTemplate.hpp"
#include "platform/vehicle/Vehicles.hpp"

using namespace engine;

namespace {

vehicle::CarController* BuildRace(Prefab& carPrefab, int traffic) {
    Runtime::Reset();
    vehicle::Vehicles::Reset();
    GameObject* road = CreateGameObject("road");
    road->transform().SetPosition({0, -0.5f, 5000});
    road->AddComponent<physics::BoxCollider>()->SetSize({16, 1, 12000});
    for (int i = 0; i < traffic; ++i) {
        ConstructionScope scope;
        GameObject* t = CreateGameObject("traffic");
        t->layer = 11;
        t->transform().SetPosition({-5.25f + 3.5f * (i % 4), 0.76f, 40.0f + 25.0f * i});
        GameObject* body = CreateGameObject("body", &t->transform());
        body->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 1.5f, 4.4f});
        auto* rb = t->AddComponent<physics::Rigidbody>();
        rb->SetMass(1200);
        rb->SetConstraints(physics::kFreezePositionY | physics::kFreezeRotationX | physics::kFreezeRotationZ);
        rb->SetVelocity({0, 0, 20.0f + (i % 5)});
    }
    vehicle::CarSpec spec;
    spec.maxspeed = 330;
    carPrefab = vehicle::MakeCarPrefab(spec);
    auto* car = vehicle::Vehicles::Spawn(carPrefab.GetComponent<vehicle::CarController>(), {1.75f, 0, 0},
                                         kIdentity, true, true, true);
    car->externalController = true;
    car->inputs.throttle = 1;
    car->rigid()->SetVelocity({0, 0, 60});
    Runtime::RunFrames(50, 0.02);
    return car;
}

}  // namespace

static void BM_FixedStepPlayerAnd60Traffic(benchmark::State& state) {
    Prefab prefab;
    auto* car = BuildRace(prefab, static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        Runtime::Frame(0.02);  // exactly one fixed step
        if (++frames == 1500) {
            state.PauseTiming();
            car = BuildRace(prefab, static_cast<int>(state.range(0)));
            frames = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(car->speed);
    state.counters["bodies"] = physics::Physics::BodyCount();
    Runtime::Reset();
}
BENCHMARK(BM_FixedStepPlayerAnd60Traffic)->Arg(60)->Arg(0)->Unit(benchmark::kMicrosecond);

static void BM_Raycast(benchmark::State& state) {
    Prefab prefab;
    auto* car = BuildRace(prefab, 60);
    physics::RaycastHit hit;
    for (auto _ : state) {
        bool h = physics::Physics::Raycast(car->transform().position() + Vector3(0, 0.5f, 0), kForward, 40,
                                           Layers::Bit(11), &hit);
        benchmark::DoNotOptimize(h);
    }
    Runtime::Reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// The runtime's own cost per frame: update dispatch over many behaviours, and many waiting routines.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.hpp"

using namespace engine;

namespace {
struct Spin : Component {
    float acc = 0;
    void Update() override { acc += Time::deltaTime(); }
};
struct Drift : Component {
    void Update() override { transform().SetLocalPosition(transform().localPosition() + Vector3(0, 0, 0.01f)); }
};
struct Tick : Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
    void LateUpdate() override { ++n; }
};
struct Waiter : Component {
    Coroutine Wait() {
        for (;;) co_await WaitForSeconds{1000.0f};
    }
};
}  // namespace

static void BM_FrameWith1000ObjectsOf3Behaviours(benchmark::State& state) {
    Runtime::Reset();
    {
        ConstructionScope scope;
        for (int i = 0; i < 1000; ++i) {
            GameObject* go = CreateGameObject("obj");
            go->AddComponent<Spin>();
            go->AddComponent<Drift>();
            go->AddComponent<Tick>();
        }
    }
    Runtime::Frame(1.0 / 60);
    for (auto _ : state) Runtime::Frame(1.0 / 60);
    state.counters["behaviours"] = 3000;
    Runtime::Reset();
}
BENCHMARK(BM_FrameWith1000ObjectsOf3Behaviours)->Unit(benchmark::kMicrosecond);

static void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    Runtime::Reset();
    Waiter* w = CreateGameObject("waiter")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w->StartCoroutine(w->Wait());
    Runtime::Frame(1.0 / 60);
    for (auto _ : state) Runtime::Frame(1.0 / 60);
    state.counters["routines"] = static_cast<double>(Runtime::RoutineCount());
    Runtime::Reset();
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

static void BM_EmptyFrame(benchmark::State& state) {
    Runtime::Reset();
    for (auto _ : state) Runtime::Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

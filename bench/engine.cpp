// The runtime's own cost per frame: update dispatch over many behaviours, and many waiting routines;
// and loading and unloading scenes of 1k, 8k and 64k roots (what a root costs should stay about the same).
#include "platform/engine/Engine.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Renderer.hpp"

using namespace engine;

namespace {
struct Spin : Component {
    float acc = 0;
    void Update() override { acc += Time::deltaTime(); }
};
struct Drift : Component {
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() + Vector3(0, 0, 0.01f));
    }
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

namespace {

// A scene of `roots` objects, each with a child, a behaviour, a mesh and a collider.
void BuildRoots(int roots) {
    for (int i = 0; i < roots; ++i) {
        GameObject* go = CreateGameObject("prop");
        go->transform().SetPosition({static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3});
        go->AddComponent<Spin>();
        go->AddComponent<physics::BoxCollider>();
        GameObject* child = CreateGameObject("part", &go->transform());
        child->AddComponent<render::MeshRenderer>();
    }
}

// Milliseconds to load a scene of `roots` objects and to unload it (by loading an empty one): the
// median of rounds that together make about as many objects at every size (at least five), after
// one round that is not counted, so that every size is timed warm and as often.
std::pair<double, double> LoadAndUnload(int roots) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> load, unload;
    const int rounds = std::clamp(320000 / roots, 5, 200);
    for (int round = 0; round <= rounds; ++round) {
        Runtime::Reset();
        SceneManager::ClearRegistry();
        SceneManager::Register(0, "Empty", [] {});
        SceneManager::Register(1, "Props", [roots] { BuildRoots(roots); });
        SceneManager::LoadScene(1);
        auto t0 = Clock::now();
        Runtime::Frame(1.0 / 60);
        auto t1 = Clock::now();
        SceneManager::LoadScene(0);
        Runtime::Frame(1.0 / 60);
        auto t2 = Clock::now();
        if (round == 0) continue;
        load.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        unload.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    Runtime::Reset();
    SceneManager::ClearRegistry();
    std::sort(load.begin(), load.end());
    std::sort(unload.begin(), unload.end());
    return {load[load.size() / 2], unload[unload.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetMinimumLevel(LogLevel::Warning);
    // --scene-roots N: only the load and unload of N roots, for a profiler.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--scene-roots") == 0) {
            const int roots = std::max(1, std::atoi(argv[i + 1]));
            auto [load, unload] = LoadAndUnload(roots);
            std::printf("scene of %d roots: load %.2f ms, unload %.2f ms (%.3f / %.3f us a root)\n", roots,
                        load, unload, load * 1000 / roots, unload * 1000 / roots);
            return 0;
        }
    auto [load1, unload1] = LoadAndUnload(1000);
    auto [load8, unload8] = LoadAndUnload(8000);
    auto [load64, unload64] = LoadAndUnload(64000);
    std::printf("scene load, 1k roots %.2f ms, 8k roots %.2f ms: %.1fx for 8x the objects\n", load1, load8,
                load8 / load1);
    std::printf("scene unload, 1k roots %.2f ms, 8k roots %.2f ms: %.1fx for 8x the objects\n", unload1,
                unload8, unload8 / unload1);
    // What a root costs as the scene grows: with every pass over the objects linear, what is left
    // is the broadphase tree's depth and the caches the scene no longer fits in.
    std::printf(
        "scene load and unload per root, 1k / 8k / 64k roots: load %.3f / %.3f / %.3f us, unload "
        "%.3f / %.3f / %.3f us; 64k against 1k: load %.2fx, unload %.2fx (goal within 1.3x)\n",
        load1, load8 / 8, load64 / 64, unload1, unload8 / 8, unload64 / 64, load64 / 64 / load1,
        unload64 / 64 / unload1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What the distance-faded glows cost per frame: a scene of lamps with halos (box and mesh kinds)
// spread along the road, the camera driving through them, so every frame some fade, some switch.
#include <benchmark/benchmark.h>

#include "game/effects/KL_DistantLightBox.hpp"
#include "game/effects/KL_DistantMeshLight.hpp"
#include "platform/engine/Engine.hpp"

namespace {

// The range argument is the number of lamps. With 0 the frame holds only the camera, which gives
// the base cost to subtract from the other results.
void BM_GlowFrame(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const int lamps = static_cast<int>(state.range(0));
    auto* camGo = engine::CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<render::Camera>();
    engine::Runtime::Frame(1.0 / 60);
    {
        engine::ConstructionScope scope;
        auto material = std::make_shared<render::Material>("Halo");
        for (int i = 0; i < lamps; ++i) {
            auto* lamp = engine::CreateGameObject("Lamp");
            // Lamps alternate between the two sides of the road, 3 units apart along z: lamp 0 is
            // at x 8, z 0 and lamp 199 at x -8, z 597.
            lamp->transform().SetPosition(engine::Vector3(i % 2 ? -8.0f : 8.0f, 7.8f, i * 3.0f));
            lamp->AddComponent<render::Light>();
            auto* halo = engine::CreateGameObject("Halo", &lamp->transform());
            auto* r = halo->AddComponent<render::MeshRenderer>(nullptr, material);
            // Odd lamps get the box kind, which takes a list of renderers, and even lamps the mesh
            // kind, which takes a single one, so each kind drives half of the halos.
            if (i % 2) {
                auto* box = lamp->AddComponent<KL_DistantLightBox>();
                box->activeOnLight.push_back(r);
            } else {
                lamp->AddComponent<KL_DistantMeshLight>()->activeOnLight = r;
            }
        }
    }
    float z = 0;
    for (auto _ : state) {
        z += 0.5f;
        // The camera starts over after the last lamp. With 200 lamps the road is 600 units long
        // and one pass takes about 1200 frames; with no lamps z goes back to 0 every time and the
        // camera stands still.
        if (z > lamps * 3.0f) z = 0;
        camGo->transform().SetPosition(engine::Vector3(0, 3, z));
        engine::Runtime::Frame(1.0 / 60);
    }
    state.counters["lamps"] = lamps;
    engine::Runtime::Reset();
}
BENCHMARK(BM_GlowFrame)->Arg(0)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

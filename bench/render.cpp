// Frame time of a busy race scene at 1280x720: road, 60 cars with wheels, lamp posts, barriers and
// roadside scenery, through the GL backend in a window (Xvfb + software Mesa when there is no
// display), plus the null backend's own cost. Reports the median and 99th percentile per frame.
#include "platform/render/Render.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "tests/support/VirtualDisplay.hpp"

using namespace engine;
using namespace render;

namespace {

testsupport::VirtualDisplay g_display;

// The object takes the mesh's name. The position is local: with a parent it is an offset from it,
// without one a place in the world. The renderer is returned so that a caller can adjust it, as
// the wheels do.
MeshRenderer* Place(const MeshPtr& mesh, const MaterialPtr& mat, Vector3 pos, Transform* parent = nullptr) {
    auto* go = CreateGameObject(mesh->name, parent);
    go->transform().SetLocalPosition(pos);
    return go->AddComponent<MeshRenderer>(mesh, mat);
}

// The race scene: 5 road segments, 60 cars over 4 lanes, posts and barriers, scenery both sides.
Camera* BuildScene(bool night) {
    ConstructionScope scope;
    if (night)
        RenderSettings::ApplyNight();
    else
        RenderSettings::ApplyDay();
    auto* camGo = CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0, 3.5f, -8});
    camGo->transform().SetRotation(Euler(10, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    // The farthest car stands at about z 282, some 290 from the camera's first place, so the far
    // plane cuts off none of the traffic.
    cam->farClipPlane = 450;
    auto* sun = CreateGameObject("Sun")->AddComponent<Light>(LightType::Directional);
    sun->transform().SetRotation(Euler(45, -35, 0));
    sun->intensity = night ? 0.08f : 1.0f;

    meshes::RoadOptions ro;
    auto road = meshes::RoadStrip(ro);
    auto white = std::make_shared<Material>("asphalt");
    auto concrete = std::make_shared<Material>("concrete");
    auto metal = std::make_shared<Material>("metal");
    auto scenery = std::make_shared<Material>("scenery");
    if (night) {
        scenery->SetEmission({1, 0.85f, 0.55f}, 1.0f);
        metal->SetEmission({1, 0.9f, 0.7f}, 1.5f);
    }
    auto barrier = meshes::Barrier(60);
    auto pole = meshes::LightPole(8, 2.2f, 1), poleL = meshes::LightPole(8, 2.2f, -1);
    float half = meshes::RoadWidth(ro) * 0.5f;
    // Segments sit at z 0, 60, 120, 180 and 240. The step matches the 60 passed to the barrier and
    // scenery builders, so change them together.
    for (int i = 0; i < 5; ++i) {
        float z = static_cast<float>(i) * 60.0f;
        Place(road, white, {0, 0, z});
        Place(barrier, concrete, {half + 0.4f, 0, z});
        Place(barrier, concrete, {-half - 0.4f, 0, z});
        // Scenery is built anew for each segment and side, while road and barrier meshes are
        // shared. Its density comes from the current quality, so the level must be set before the
        // scene is built.
        Place(meshes::Scenery(60, 1, half + 1, Quality::Current().sceneryDensity, 11 + i), scenery,
              {0, 0, z});
        Place(meshes::Scenery(60, -1, half + 1, Quality::Current().sceneryDensity, 91 + i), scenery,
              {0, 0, z});
        // Right-hand posts stand at z - 15 and z + 15, left-hand ones at z and z + 30, so the two
        // sides alternate every 15 units.
        for (float pz : {-15.0f, 15.0f}) {
            Place(pole, metal, {half + 0.9f, 0, z + pz});
            Place(poleL, metal, {-half - 0.9f, 0, z + pz + 15});
        }
    }
    const meshes::CarShape shapes[] = {meshes::CarShape::Sedan(), meshes::CarShape::Suv(),
                                       meshes::CarShape::Van(), meshes::CarShape::Bus()};
    MeshPtr bodies[4], wheels[4];
    for (int s = 0; s < 4; ++s) {
        bodies[s] = meshes::CarBody(shapes[s]);
        wheels[s] = meshes::Wheel(shapes[s].wheelRadius, shapes[s].wheelWidth);
    }
    const Color paints[] = {{0.8f, 0.1f, 0.1f, 1},  {0.1f, 0.3f, 0.8f, 1},    {0.9f, 0.9f, 0.92f, 1},
                            {0.95f, 0.7f, 0.1f, 1}, {0.15f, 0.15f, 0.17f, 1}, {0.2f, 0.6f, 0.3f, 1}};
    auto tyre = std::make_shared<Material>("tyre");
    for (int c = 0; c < 60; ++c) {
        // Every seventh car is a bus (c = 6, 13, 20 and so on); the others go by c % 3, so car 7
        // is an SUV.
        int s = (c % 7 == 6) ? 3 : c % 3;
        int lane = c % 4;
        float x = (static_cast<float>(lane) - 1.5f) * ro.laneWidth;
        // The last term spreads the cars by 0 to 10 units, the same way in every run. Car 1 lands
        // at 6 + 4.6 + 4 = 14.6. Cars sharing a lane are four apart in c, which leaves 12.4 or
        // 23.4 units between their centres.
        float z = 6.0f + static_cast<float>(c) * 4.6f + static_cast<float>((c * 37) % 11);
        auto* car = CreateGameObject("Traffic Car");
        car->transform().SetPosition({x, 0, z});
        // Lanes 0 and 1, at negative x, carry the oncoming traffic.
        if (lane < 2) car->transform().SetRotation(Euler(0, 180, 0));
        // Each car gets a material of its own, even where two share a colour.
        auto paint = std::make_shared<Material>("paint", paints[c % 6]);
        if (night) paint->SetEmission({1, 0.9f, 0.75f}, 1.5f);
        Place(bodies[s], paint, {0, 0, 0}, &car->transform());
        for (auto& w : meshes::WheelPositions(shapes[s]))
            Place(wheels[s], tyre, w, &car->transform())->castShadows = false;
        // Only the first eight cars carry a spot light. It is a child of the car, so half the
        // length along local z is the front bumper whichever way the car faces.
        if (night && c < 8) {
            auto* head = CreateGameObject("Headlight", &car->transform());
            head->transform().SetLocalPosition({0, 0.7f, shapes[s].length * 0.5f});
            head->transform().SetLocalRotation(Euler(8, 0, 0));
            auto* l = head->AddComponent<Light>(LightType::Spot);
            l->range = 30;
            l->spotAngle = 60;
            l->intensity = 2.5f;
            l->color = {1, 0.95f, 0.85f, 1};
        }
    }
    return cam;
}

// Owns the window and its GL context. Open may stop at any step; the destructor releases only what
// was made, the context before its window.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool Open(int w, int h) {
        // SDL picks its display during initialisation, so the virtual one has to be up first.
        if (!g_display.Start() || SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        render::Graphics::RequestContext(w, h);
        window = SDL_CreateWindow("render bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!window) return false;
        gl = SDL_GL_CreateContext(window);
        if (!gl) return false;
        SDL_GL_MakeCurrent(window, gl);
        // With vertical sync on, the swap would wait for the display and hide the real frame time.
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    ~Window() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Sorts the caller's samples in place. With 300 samples the median is index 150 and the 99th
// percentile index 297. Draw calls and triangles are those of the last frame, not an average.
void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draws"] = Graphics::lastFrame().drawCalls;
    state.counters["tris"] = Graphics::lastFrame().triangles;
}

// One frame = the runtime frame (cars drive on, camera follows) + waiting for the GPU + swap.
void RunFrames(benchmark::State& state, SDL_Window* window, Camera* cam) {
    std::vector<double> ms;
    float z = -8;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        z += 0.5f;
        // The camera passes through 137 positions before it repeats, so 300 frames cover the
        // stretch a little more than twice.
        if (z > 60) z = -8;
        cam->transform().SetPosition({0, 3.5f, z});
        Runtime::Frame(1.0 / 60);
        if (window) {
            // GL calls may return before the GPU has done the work; waiting here puts that work
            // inside the measured time.
            glFinish();
            SDL_GL_SwapWindow(window);
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, ms);
}

// The scene and the graphics are torn down while the window still lives, since its destructor
// takes the GL context away on return.
void BM_RaceFrameGL(benchmark::State& state) {
    Window win;
    if (!win.Open(1280, 720)) return state.SkipWithError("no GL window");
    Runtime::Reset();
    Quality::SetLevel(static_cast<int>(state.range(1)));
    Graphics::Initialize(win.window, 1280, 720);
    Camera* cam = BuildScene(state.range(0) != 0);
    Runtime::Frame(1.0 / 60);  // uploads
    RunFrames(state, win.window, cam);
    // The first argument is night, the second the quality level. Only level 2 saves a picture, and
    // it must do so before the scene is reset.
    if (state.range(0) == 0 && state.range(1) == 2) Graphics::SaveScreenshot("/tmp/render-bench-day.png");
    if (state.range(0) == 1 && state.range(1) == 2) Graphics::SaveScreenshot("/tmp/render-bench-night.png");
    Runtime::Reset();
    Graphics::Shutdown();
}
BENCHMARK(BM_RaceFrameGL)
    ->ArgsProduct({{0, 1}, {0, 2}})
    ->ArgNames({"night", "quality"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// No frame is run ahead of the timing, so the first one counts among the 2000 samples.
void BM_RaceFrameHeadless(benchmark::State& state) {
    Runtime::Reset();
    Quality::SetLevel(2);
    Graphics::Initialize(nullptr, 1280, 720);
    Camera* cam = BuildScene(false);
    RunFrames(state, nullptr, cam);
    Runtime::Reset();
    Graphics::Shutdown();
}
BENCHMARK(BM_RaceFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    Log::SetMinimumLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each GL run asks for the display again when it opens its window, so it is stopped only after
    // the last benchmark.
    g_display.Stop();
    return 0;
}

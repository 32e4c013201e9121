// A whole day race driven flat out by the lane-changing test driver, headless: the cost of a race
// frame (logic, physics, traffic, UI layout, no drawing) while the car weaves through traffic, with
// what the drive earned as counters (km, near misses, best combo, won).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "game/content/Content.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/support/LaneDriver.hpp"

namespace {

// Each iteration rebuilds the whole race off the clock, then times frames until the race ends or
// the cap is reached. The range argument is the stored level index.
void BM_DrivenDayRace(benchmark::State& state) {
    static bool registered = false;
    // The library may call this function more than once in a process, so the static flag keeps the
    // content registration and input setup to a single run.
    if (!registered) {
        registered = true;
        content::RegisterAll();
        input::Input::Initialize();
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    double km = 0, nearMisses = 0, combo = 0, won = 0, frames = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime::Reset();
        prefs::PlayerPrefs::UseInMemory();
        prefs::PlayerPrefs::DeleteAll();
        KL_LevelDef::Unload();
        input::Input::ResetState();
        // DeleteAll has just wiped the store, so the flag that marks the tutorial as done has to
        // be written again before the scene loads.
        prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
        prefs::PlayerPrefs::SetInt("Level.Index", static_cast<int>(state.range(0)));
        // Seeds count up from 1 on every call, so the four iterations drive four different races,
        // and a second run repeats the same four.
        engine::Random::InitState(seed++);
        engine::SceneManager::LoadScene("Race Day");
        // The requested scene is built inside this frame, so the load stays untimed and the driver
        // is attached to a scene that exists.
        engine::Runtime::Frame(1.0 / 60);
        testsupport::LaneDriver::Attach();
        state.ResumeTiming();
        int f = 0;
        // The cap is 9000 frames, 150 s of race time. A race that reaches it is neither won nor
        // lost and adds nothing to the won share.
        for (; f < 60 * 150; ++f) {
            engine::Runtime::Frame(1.0 / 60);
            const std::string s = content::RaceState();
            if (s == "won" || s == "lost") break;
        }
        frames += f;
        if (auto* gph = KL_GamePlayHandler::Instance())
            if (auto* p = gph->player.Get()) {
                km += p->distance;
                nearMisses += p->nearMisses;
                // The combo is the best of all iterations, while the other figures are sums.
                combo = std::max(combo, static_cast<double>(p->maxCombo));
                won += content::RaceState() == "won";
            }
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["km"] = benchmark::Counter(km, benchmark::Counter::kAvgIterations);
    // This divides the totals, so a long race weighs more than a short one; the check avoids
    // dividing by zero when no distance was driven.
    state.counters["nearMissesPerKm"] = km > 0 ? nearMisses / km : 0;
    state.counters["bestCombo"] = combo;
    state.counters["wonShare"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    input::Input::ResetState();
}
BENCHMARK(BM_DrivenDayRace)->Arg(3)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Headless races, timed with their start-up:
//   - start to the first race frame: the real executable, `--headless --scene "Race Day" --frames 1`
//     (a process per run, so loading the program counts too);
//   - 180 s of game time of level races in this process, the way the headless app runs them
//     (content registered, presentation started without a window, frames of 1/60 s), driven at top
//     speed by the tests' lane driver; a race that ends is started again after a second of its
//     results. Its start-up is what the app does in its process before the first frame: content,
//     the windowless presentation and the race scene's load. What only a new process pays (the
//     loader, the asset check, opening the data folder) is the first figure, so the times real
//     time are printed both ways: in this process, and with a process start added.
//     Prints the race frame's cost and where it goes, and a digest of the end state so that runs
//     before and after a change can be compared (same seed, same script).
//
//   bench_race [runs=3] [seconds=180]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/Content.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/data/KL_API.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/app/Presentation.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/support/LaneDriver.hpp"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path g_tmp;

double g_lastCpu = 0;  // user + system seconds of the last run

// Runs the game with these options, quietly; returns the wall time in seconds, or -1.
double Run(const std::vector<std::string>& args) {
    std::vector<std::string> all{TR_APP_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, (g_tmp / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, TR_APP_PATH, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    struct rusage use {};
    wait4(pid, &status, 0, &use);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    g_lastCpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream err(g_tmp / "stderr.txt");
        std::stringstream ss;
        ss << err.rdbuf();
        std::fprintf(stderr, "bench_race: the game failed:\n%s", ss.str().c_str());
        return -1;
    }
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct RaceRun {
    double wall = 0;  // seconds, start-up included
    double gameSeconds = 0;
    int races = 0;             // races started
    long long raceFrames = 0;  // frames while a race was on
    double frameUs = 0;        // mean cost of a race frame
    engine::FrameProfile profile;
    std::string record;  // the last race's record and the run's clocks
};

// The headless app's way through a race, in this process: every scene registered, the
// presentation without a window, the stored level, 1/60 s frames.
// The longest one-way level of the table: a race at top speed lasts well over a minute.
constexpr int kLevel = 35;

RaceRun RunRaces(double seconds, int level) {
    RaceRun out;
    const auto t0 = Clock::now();
    static bool registered = false;
    if (!registered) content::RegisterAll(), registered = true;
    prefs::PlayerPrefs::UseInMemory();
    prefs::PlayerPrefs::DeleteAll();
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    prefs::PlayerPrefs::SetInt("Level.Index", level);
    KL_LevelDef::Unload();
    engine::Random::InitState(7);
    app::Presentation::Initialize(nullptr, nullptr, 1280, 720);
    const double dt = 1.0 / 60.0;
    const long long frames = static_cast<long long>(seconds * 60 + 0.5);
    int ended = 0;
    double raceTime = 0;
    bool attach = false;
    auto start = [&] {
        engine::SceneManager::LoadScene("Race Day");
        attach = true;  // once the scene is there
        ++out.races;
        ended = 0;
    };
    start();
    for (long long f = 0; f < frames; ++f) {
        const std::string state = content::RaceState();
        const bool racing = state == "racing";
        if (racing) engine::Runtime::profile = &out.profile;
        const auto f0 = Clock::now();
        engine::Runtime::Frame(dt);
        if (racing) raceTime += std::chrono::duration<double>(Clock::now() - f0).count(), ++out.raceFrames;
        engine::Runtime::profile = nullptr;
        if (attach) {
            testsupport::LaneDriver::Attach();
            attach = false;
        }
        if (state == "won" || state == "lost") {
            if (++ended == 60) {
                nlohmann::json j;
                content::AddRaceRecord(j);
                out.record = j.dump();
                start();
            }
        }
    }
    nlohmann::json j;
    content::AddRaceRecord(j);
    j["frames"] = frames;
    j["gameSeconds"] = engine::Time::time();
    j["races"] = out.races;
    j["lastEnded"] = nlohmann::json::parse(out.record.empty() ? "{}" : out.record);
    out.record = j.dump();
    out.gameSeconds = engine::Time::time();
    input::Input::ResetState();
    engine::Runtime::Reset();
    app::Presentation::Shutdown();
    out.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    out.frameUs = out.raceFrames ? raceTime * 1e6 / static_cast<double>(out.raceFrames) : 0;
    return out;
}

// FNV-1a, to print a short digest of a summary.
unsigned long long Digest(const std::string& s) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 180.0;
    g_tmp = fs::temp_directory_path() / ("tr-bench-race-" + std::to_string(::getpid()));
    fs::create_directories(g_tmp);
    // A fresh data folder each time: the first level, the tutorial already done.
    auto freshData = [&](int i) {
        fs::path d = g_tmp / ("data-" + std::to_string(i));
        fs::remove_all(d);
        fs::create_directories(d);
        return d.string();
    };

    // A first start makes the data folder; the others start on it, as a player's do.
    std::vector<double> startup, cpu;
    const std::string data = freshData(100);
    double first = -1;
    for (int i = 0; i < std::max(5, runs) + 1; ++i) {
        double t = Run({"--headless", "--data-dir", data, "--scene", "Race Day", "--frames", "1"});
        if (t < 0) return 1;
        if (i == 0) {
            first = t;
            continue;
        }
        startup.push_back(t);
        cpu.push_back(g_lastCpu);
    }
    std::printf(
        "start to the first race frame, headless: %.1f ms wall, %.1f ms of CPU (medians of %zu; goal "
        "under 40 ms); %.1f ms on a new data folder\n",
        Median(startup) * 1000, Median(cpu) * 1000, startup.size(), first * 1000);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Resources::SetAssetsDir(TR_ASSETS_DIR);
    std::vector<RaceRun> results;
    for (int i = 0; i < runs; ++i) results.push_back(RunRaces(seconds, kLevel));
    std::vector<double> walls;
    for (auto& r : results) walls.push_back(r.wall);
    const double wall = Median(walls);
    const RaceRun* mid = &results[0];
    for (auto& r : results)
        if (r.wall == wall) mid = &r;
    const bool same =
        std::all_of(results.begin(), results.end(), [&](auto& r) { return r.record == results[0].record; });
    std::printf(
        "headless level races, %.0f s of game time (%d races): %.3f s wall with the in-process start-up "
        "(content, presentation, scene load), %.0fx real time; %.0fx with a process start added "
        "(median of %d; goal 300x, beyond 500x)\n",
        mid->gameSeconds, mid->races, wall, wall > 0 ? mid->gameSeconds / wall : 0.0,
        mid->gameSeconds / (wall + Median(startup)), runs);
    const auto& p = mid->profile;
    const double n = p.frames ? static_cast<double>(p.frames) : 1;
    auto us = [&](double s) { return s * 1e6 / n; };
    double render = 0, ui = 0, other = 0;
    for (auto& [order, t] : p.renderByOrder) (order == 100 ? render : order == 200 ? ui : other) += t;
    std::printf(
        "race frame %.1f us: game logic %.1f, physics %.1f, render lists %.1f, UI %.1f, audio and the "
        "rest %.1f\n",
        mid->frameUs, us(p.beforeFrame + p.sceneAndStart + p.fixedUpdate + p.update + p.destroys),
        us(p.fixedSystems), us(render), us(ui), us(other));
    std::printf("same seed and script, same end state in every run: %s (digest %016llx)\n",
                same ? "yes" : "NO", Digest(results[0].record));
    if (const char* keep = std::getenv("BENCH_RACE_SUMMARY")) {
        std::ofstream out(keep);
        out << results[0].record << "\n";
    }
    fs::remove_all(g_tmp);
    return same ? 0 : 1;
}

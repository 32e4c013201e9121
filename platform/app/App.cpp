/*
 * Takes the program from the command line to its exit code. Run reads the options, script and
 * scene first, then checks the assets, opens the saved data and creates the window, so a bad
 * command line fails before anything is opened. Each pass of the loop handles SDL events, sends
 * the script events that are due and runs one engine frame. The screenshot and the summary are
 * written after the loop and before the teardown, while the state they read still exists.
 */
#include "platform/app/App.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/app/InputScript.hpp"
#include "platform/app/Options.hpp"
#include "platform/app/Presentation.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Format.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/services/Analytics.hpp"

namespace app {
namespace {
// Set by RequestQuit, a script's quit or the closed window, and read by the loop. Run clears it
// before the scene loads, so a request made while loading still counts but an earlier one is
// dropped.
bool g_quit = false;
bool g_headless = false;
std::function<void(nlohmann::json&)> g_summary;
std::function<bool(std::string*)> g_startupCheck;

// Also used for an unreadable input script and an unknown scene, which therefore exit with 2 as
// well.
int Usage(const std::string& message) {
    std::fprintf(stderr, "traffic-racer: %s\n%s", message.c_str(), UsageText());
    return 2;
}

// The scene to start in: the named or numbered one, else build index 0, else the first registered.
bool ResolveScene(const std::string& wanted, int* index, std::string* error) {
    if (wanted.empty()) {
        if (engine::SceneManager::Find(0)) {
            *index = 0;
            return true;
        }
        auto names = engine::SceneManager::RegisteredNames();
        if (names.empty()) {
            *error = "no scenes are registered";
            return false;
        }
        *index = engine::SceneManager::Find(names.front())->buildIndex;
        return true;
    }
    // Names are tried before numbers, so a scene named "2" wins over build index 2.
    if (const auto* info = engine::SceneManager::Find(std::string_view(wanted))) {
        *index = info->buildIndex;
        return true;
    }
    // Digits only and at most eight of them: the largest, 99999999, fits an int, so std::stoi
    // below cannot throw.
    bool numeric =
        !wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos && wanted.size() < 9;
    if (numeric) {
        if (const auto* info = engine::SceneManager::Find(std::stoi(wanted))) {
            *index = info->buildIndex;
            return true;
        }
    }
    std::string list;
    for (auto& n : engine::SceneManager::RegisteredNames()) {
        const auto* info = engine::SceneManager::Find(std::string_view(n));
        list += "\n  " + std::to_string(info->buildIndex) + " " + n;
    }
    *error = "unknown scene '" + engine::Printable(wanted) + "'; the scenes are:" + list;
    return false;
}

void Dispatch(const ScriptEvent& e) {
    switch (e.kind) {
        case ScriptEvent::Kind::KeyDown:
            Presentation::InjectKey(e.name, true);
            break;
        case ScriptEvent::Kind::KeyUp:
            Presentation::InjectKey(e.name, false);
            break;
        case ScriptEvent::Kind::Axis:
            Presentation::InjectAxis(e.name, e.value);
            break;
        case ScriptEvent::Kind::Tilt:
            Presentation::InjectTilt(e.value);
            break;
        case ScriptEvent::Kind::Click:
            // A missing button is only a warning; the rest of the script goes on.
            if (!Presentation::Click(e.name))
                engine::Log::Warning("input script line " + std::to_string(e.line) +
                                     ": no active button named '" + engine::Printable(e.name) + "'");
            break;
        case ScriptEvent::Kind::Quit:
            g_quit = true;
            break;
    }
}

// Reads the active scene and the clocks, so Run calls it before the engine is reset. The target
// "-" stands for standard output. Returns false after printing the reason, which Run turns into
// exit code 1.
bool WriteSummary(const std::string& target, long long frames) {
    nlohmann::json j;
    j["scene"] = engine::SceneManager::activeName();
    j["buildIndex"] = engine::SceneManager::activeBuildIndex();
    j["frames"] = frames;
    j["seconds"] = engine::Time::unscaledTime();
    j["gameSeconds"] = engine::Time::time();
    if (g_summary) g_summary(j);
    std::string text = j.dump(2) + "\n";
    auto failed = [&](int err) {
        std::fprintf(stderr, "traffic-racer: cannot write the summary to '%s': %s\n",
                     target == "-" ? "standard output" : engine::Printable(target).c_str(),
                     err ? std::strerror(err) : "write failed");
        return false;
    };
    if (target == "-") {
        // Cleared first, so that a failure reports this write's error and not one left by an
        // earlier call.
        errno = 0;
        std::cout << text << std::flush;
        return std::cout ? true : failed(errno);
    }
    // A full disk shows only when the buffer goes out, at the flush or the close: check both, and
    // leave no empty or cut-off file behind.
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return failed(errno);
    out << text;
    out.flush();
    // Saved before close, which may change errno; the first error is the one reported.
    const int writeErr = errno;
    const bool written = static_cast<bool>(out);
    out.close();
    if (written && !out.fail()) return true;
    const int err = writeErr ? writeErr : errno;
    std::error_code ec;
    // Only a regular file is removed. A device given as the target, such as /dev/full, also fails
    // to take the data but must stay.
    if (std::filesystem::is_regular_file(target, ec)) std::filesystem::remove(target, ec);
    return failed(err);
}
}  // namespace

void App::RequestQuit() {
    g_quit = true;
}
bool App::headless() {
    return g_headless;
}
void App::SetStartupCheck(std::function<bool(std::string*)> check) {
    g_startupCheck = std::move(check);
}
void App::SetSummaryProvider(std::function<void(nlohmann::json&)> p) {
    g_summary = std::move(p);
}

int App::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = ParseOptions(args, &error);
    if (!opts) return Usage(error);
    if (opts->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    std::vector<ScriptEvent> script;
    if (!opts->inputFile.empty()) {
        auto parsed = LoadInputScript(opts->inputFile, &error);
        if (!parsed) return Usage(error);
        script = std::move(*parsed);
    }
    int startScene = -1;
    if (!ResolveScene(opts->scene, &startScene, &error)) return Usage(error);
    // With no check set the start goes on; a failing one ends it before the data folder is opened.
    if (g_startupCheck && !g_startupCheck(&error)) {
        std::fprintf(stderr, "traffic-racer: the game's assets are broken:\n%s\n", error.c_str());
        return 1;
    }

    std::filesystem::path dataDir =
        opts->dataDir.empty() ? prefs::DefaultDataDir() : std::filesystem::path(opts->dataDir);
    if (!prefs::PlayerPrefs::Open(dataDir, &error)) {
        std::fprintf(stderr, "traffic-racer: %s\n", error.c_str());
        return 1;
    }
    Presentation::SetDataDir(dataDir);
    services::SetServicesDataDir(dataDir);
    // Without a seed the generator keeps the state it has; with one it is set before the first
    // scene loads.
    if (opts->seed) engine::Random::InitState(*opts->seed);
    g_headless = opts->headless;
    g_quit = false;

    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    if (!opts->headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            std::fprintf(stderr, "traffic-racer: cannot start the video system: %s\n", SDL_GetError());
            return 1;
        }
        Presentation::RequestContext(opts->width, opts->height);
        window =
            SDL_CreateWindow("Traffic Racer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts->width,
                             opts->height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!window) {
            std::fprintf(stderr, "traffic-racer: cannot open a window: %s (try --headless)\n",
                         SDL_GetError());
            SDL_Quit();
            return 1;
        }
        gl = SDL_GL_CreateContext(window);
        if (!gl) {
            std::fprintf(stderr, "traffic-racer: cannot create an OpenGL 3.3 context: %s\n", SDL_GetError());
            SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
        SDL_GL_MakeCurrent(window, gl);
        // Asks for a swap in step with the display, which paces the windowed loop. A headless run
        // has no swap to wait for and goes as fast as its frames are computed.
        SDL_GL_SetSwapInterval(1);
    } else {
        SDL_Init(SDL_INIT_EVENTS);
    }
    Presentation::Initialize(window, gl, opts->width, opts->height);

    engine::SceneManager::LoadScene(startScene);
    long long frames = 0;
    size_t nextEvent = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 prev = SDL_GetPerformanceCounter();
    // Headless frames advance by this fixed step whatever they cost to compute, so the step does
    // not depend on the machine's speed.
    const double headlessDt = 1.0 / 60.0;
    while (!g_quit) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) g_quit = true;
            Presentation::ProcessEvent(ev);
        }
        // Due events go out before the frame, so it already sees their input. The script is sorted
        // by time, so one index is enough and several events can go out in one pass. The small
        // tolerance keeps rounding in the summed clock from delaying an event by a frame.
        double now = engine::Time::realtimeSinceStartupAsDouble();
        while (nextEvent < script.size() && script[nextEvent].time <= now + 1e-9)
            Dispatch(script[nextEvent++]);
        // A quit ends the run here, without one more frame: a script that quits at time 0 reports
        // 0 frames.
        if (g_quit) break;
        double dt = headlessDt;
        if (!opts->headless) {
            Uint64 t = SDL_GetPerformanceCounter();
            dt = static_cast<double>(t - prev) / static_cast<double>(freq);
            prev = t;
            // No earlier frame exists to measure from, so the first one takes the nominal step.
            if (frames == 0) dt = headlessDt;
            // Caps a stall, such as a dragged window: a pause of 2 s advances the game by 0.25 s.
            dt = std::min(dt, 0.25);
        }
        engine::Runtime::Frame(dt);
        ++frames;
        // Either limit ends the run, checked after the frame so that the last one is still shown
        // and counted. The tolerance again absorbs rounding: sixty steps of 1/60 may add up to
        // slightly less than 1.
        bool last = (opts->frames && frames >= *opts->frames) ||
                    (opts->seconds && engine::Time::unscaledTime() >= *opts->seconds - 1e-9);
        if (window) {
            // The run may end before the next frame (a script's quit, the window closed), when
            // the back buffer is gone: keep each frame so the last one drawn can be saved.
            if (!opts->screenshotFile.empty()) Presentation::KeepFrame();
            SDL_GL_SwapWindow(window);
        }
        if (last) break;
    }
    if (window && !opts->screenshotFile.empty() && !Presentation::SaveScreenshot(opts->screenshotFile))
        std::fprintf(stderr, "traffic-racer: cannot save the screenshot '%s'\n",
                     opts->screenshotFile.c_str());
    int code = 0;
    if (!opts->summaryFile.empty() && !WriteSummary(opts->summaryFile, frames)) code = 1;
    // The order matters: the engine's objects go first, then the presentation while its GL context
    // still exists, then the context before its window. The preferences close last, so they stay
    // open throughout the teardown.
    engine::Runtime::Reset();
    Presentation::Shutdown();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    prefs::PlayerPrefs::Close();
    return code;
}

}  // namespace app

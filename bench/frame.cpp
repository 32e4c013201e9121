// Frame time of a real race at 1280x720: the "Race Day" scene with its default traffic, the
// catalogue's first car with the throttle held, drawn through the GL backend in a window (Xvfb and
// Mesa's software renderer when there is no display), with the UI and the audio system running.
// One frame is the runtime frame plus waiting for the GPU and the swap. Prints the median and the
// 99th percentile, and where the time goes: input, game logic, physics, rendering, UI, audio.
// The process's CPU time per frame (every thread, the software renderer's included) and its peak
// memory come last: on a shared machine they move less than the wall clock does. The bench's own
// peak memory is only its own process; the game binary's (apps/traffic-racer beside bench/, the
// same scene and size, 20 s with the throttle held, the tutorial done) is measured by running it on
// the same display, started by a small launcher so that its figure is its own peak and none of the
// bench's.
//
// The frames are of a fixed 1/60 s and the seed is fixed, so the last frame can be kept as PNG and
// compared between builds.
//
//   bench_frame [frames=1200] [scene="Race Day"] [last-frame.png] [WxH=1280x720]
#include <SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/Content.hpp"
#include "game/content/RaceScenes.hpp"
#include "platform/app/Presentation.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/VirtualDisplay.hpp"

using Clock = std::chrono::steady_clock;

namespace {

testsupport::VirtualDisplay g_display;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU seconds of every thread of the process so far.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

double LoadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : 0;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The game binary's peak memory is its largest resident set (VmHWM), in MiB. The kernel carries a
// process's peak across exec, and a child forked from the bench starts with the bench's own pages:
// so the game is started by a launcher forked first thing, while the bench is still small, and
// never by the bench itself.
struct Launcher {
    pid_t pid = -1;
    int request = -1, reply = -1;
};

// Runs the game binary in a window for `seconds` when asked (a DISPLAY name through the request
// pipe) and answers with its peak memory in MiB (0 when it could not run).
void RunLauncher(int request, int reply, const std::string& game, const std::string& scene, int width,
                 int height, int seconds) {
    char display[256] = {};
    ssize_t got = read(request, display, sizeof display - 1);
    if (got <= 0) _exit(0);
    display[got] = 0;
    double peak = 0;
    char dir[] = "/tmp/bench_frame_XXXXXX";
    if (access(game.c_str(), X_OK) == 0 && mkdtemp(dir)) {
        // The race the frames were timed in, not the first run's tutorial (whose crash leads to the
        // menu): the data folder starts with the tutorial done.
        std::string error;
        if (prefs::PlayerPrefs::Open(dir, &error)) {
            prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
            prefs::PlayerPrefs::Close();
        }
        const std::string script = std::string(dir) + "/drive.txt";
        if (FILE* f = std::fopen(script.c_str(), "w")) {
            std::fputs("0 key down Up\n", f);
            std::fclose(f);
        }
        const std::string size = std::to_string(width) + "x" + std::to_string(height),
                          secs = std::to_string(seconds);
        if (display[0]) setenv("DISPLAY", display, 1);
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(game.c_str(), game.c_str(), "--data-dir", dir, "--scene", scene.c_str(), "--size",
                  size.c_str(), "--seconds", secs.c_str(), "--input", script.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage u{};
        if (pid > 0 && wait4(pid, &status, 0, &u) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            peak = static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
        std::filesystem::remove_all(dir);
    }
    if (write(reply, &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak)) _exit(1);
    _exit(0);
}

Launcher StartLauncher(const char* argv0, const std::string& scene, int width, int height, int seconds) {
    std::string self = argv0;
    const size_t slash = self.rfind('/');
    const std::string game =
        (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/../apps/traffic-racer";
    int request[2], reply[2];
    if (pipe(request) != 0) return {};
    if (pipe(reply) != 0) {
        close(request[0]);
        close(request[1]);
        return {};
    }
    Launcher l;
    l.pid = fork();
    if (l.pid == 0) {
        close(request[1]);
        close(reply[0]);
        RunLauncher(request[0], reply[1], game, scene, width, height, seconds);
    }
    close(request[0]);
    close(reply[1]);
    l.request = request[1];
    l.reply = reply[0];
    return l;
}

// Asks the launcher for its run and waits for the answer (0 when the game could not run).
double GamePeakMegabytes(Launcher& l) {
    if (l.pid <= 0) return 0;
    const char* d = std::getenv("DISPLAY");
    const std::string display = d ? d : "";
    double peak = 0;
    if (write(l.request, display.c_str(), display.size() + 1) > 0 &&
        read(l.reply, &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak))
        peak = 0;
    close(l.request);
    close(l.reply);
    waitpid(l.pid, nullptr, 0);
    l = {};
    return peak;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 1200;
    const std::string scene = argc > 2 ? argv[2] : "Race Day";
    const std::string picture = argc > 3 ? argv[3] : "";
    int width = 1280, height = 720;
    if (argc > 4 && (std::sscanf(argv[4], "%dx%d", &width, &height) != 2 || width < 64 || height < 64)) {
        std::fprintf(stderr, "bench_frame: size must be WxH, got %s\n", argv[4]);
        return 2;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Launcher launcher = StartLauncher(argv[0], scene, width, height, 20);

    if (!g_display.Start() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_frame: no display\n");
        g_display.Stop();
        return 1;
    }
    render::Graphics::RequestContext(width, height);
    SDL_Window* window =
        SDL_CreateWindow("frame bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "bench_frame: no OpenGL 3.3 context: %s\n", SDL_GetError());
        g_display.Stop();
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(0);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    prefs::PlayerPrefs::UseInMemory();
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    engine::Random::InitState(11);
    app::Presentation::Initialize(window, gl, width, height);
    content::RegisterAll();

    std::vector<double> total, gpu;
    double cpu = 0;
    engine::FrameProfile profile;
    int reloads = 0;
    auto startRace = [&] {
        engine::SceneManager::LoadScene(scene);
        input::Input::InjectKey("Up", true);
        // The countdown and the first frames (uploads, first draws) are not race frames.
        for (int i = 0; i < 300; ++i) {
            engine::Runtime::Frame(1.0 / 60);
            SDL_GL_SwapWindow(window);
        }
    };
    startRace();
    while (static_cast<int>(total.size()) < frames) {
        // A crash ends the race; a new one starts and only racing frames count.
        if (content::RaceState() != "racing") {
            ++reloads;
            startRace();
            continue;
        }
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) app::Presentation::ProcessEvent(ev);
        engine::Runtime::profile = &profile;
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        engine::Runtime::Frame(1.0 / 60);
        const auto t1 = Clock::now();
        glFinish();
        SDL_GL_SwapWindow(window);
        const auto t2 = Clock::now();
        engine::Runtime::profile = nullptr;
        total.push_back(Ms(t2 - t0));
        gpu.push_back(Ms(t2 - t1));
        cpu += CpuSeconds() - c0;
    }

    if (!picture.empty()) {
        // One more frame, not counted, kept before the swap.
        engine::Runtime::Frame(1.0 / 60);
        if (!render::Graphics::SaveScreenshot(picture)) return 1;
        SDL_GL_SwapWindow(window);
    }

    const double n = static_cast<double>(profile.frames);
    auto per = [&](double seconds) { return seconds * 1000.0 / n; };
    double render = 0, ui = 0, audio = 0, otherSystems = 0;
    for (auto& [order, t] : profile.renderByOrder) {
        if (order == 100 || order == render::Graphics::kComposeOrder)
            render += t;
        else if (order == 200 || order == ui::UI::kDrawOrder)
            ui += t;
        else if (order == 300)
            audio += t;
        else
            otherSystems += t;
    }
    double gpuMean = 0;
    for (double g : gpu) gpuMean += g;
    gpuMean /= static_cast<double>(gpu.size());
    const double logic = per(profile.sceneAndStart + profile.fixedUpdate + profile.update + profile.destroys);
    const double parts[] = {per(profile.beforeFrame), logic,   per(profile.fixedSystems),
                            per(render) + gpuMean,    per(ui), per(audio) + per(otherSystems)};
    const char* names[] = {"input",   "game logic",
                           "physics", "rendering (draw calls + GPU wait + swap)",
                           "UI",      "audio and services"};
    double sum = 0;
    for (double p : parts) sum += p;

    std::printf("scene: %s, %dx%d, %d race frames (%d restarts after a crash)\n", scene.c_str(), width,
                height, static_cast<int>(total.size()), reloads);
    std::printf("frame time: median %.2f ms, p99 %.2f ms, mean %.2f ms (%.1f fps at the median)\n",
                Percentile(total, 0.5), Percentile(total, 0.99), sum, 1000.0 / Percentile(total, 0.5));
    std::printf("  of which submitting draws %.2f ms, GPU wait + swap %.2f ms (median %.2f)\n", per(render),
                gpuMean, Percentile(gpu, 0.5));
    std::printf("draw calls %d, triangles %d, point and spot lights %d\n",
                render::Graphics::lastFrame().drawCalls, render::Graphics::lastFrame().triangles,
                render::Graphics::lastFrame().lights);
    for (int i = 0; i < 6; ++i)
        std::printf("  %-42s %7.2f ms  %5.1f%%\n", names[i], parts[i], 100.0 * parts[i] / sum);
    std::printf("CPU time %.2f ms a frame, all threads (load average %.1f)\n",
                cpu * 1000.0 / static_cast<double>(total.size()), LoadAverage());
    std::printf("peak memory %.1f MiB (max RSS of this bench's own process)\n", PeakMegabytes());
    std::printf("goal 60 fps (16.7 ms): %s\n",
                Percentile(total, 0.5) <= 1000.0 / 60 ? "met at the median" : "missed");

    input::Input::ResetState();
    engine::Runtime::Reset();
    app::Presentation::Shutdown();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    const double game = GamePeakMegabytes(launcher);
    if (game > 0)
        std::printf(
            "game binary's peak memory %.1f MiB = %.1f MB (its own max RSS, a 20 s windowed race, same "
            "scene and size)\n",
            game, game * 1.048576);
    else
        std::printf("game binary's peak memory: not measured (no apps/traffic-racer beside bench/)\n");
    g_display.Stop();
    return 0;
}

// A long headless run of menu, garage and race cycles, driven by an input script through the
// buttons a player presses, on a real data folder with the service stand-ins writing their log.
// It samples the game's resident memory all through the run and prints the highest sample of each
// quarter of the run, the growth per cycle from the first quarter to the last, and what the events
// log holds: memory should stay flat and the log bounded.
// TR_SOAK_CYCLES sets the long run's cycles (1000 by default: the first few hundred only warm the allocator
// up), TR_SOAK_APP another game binary to compare with.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/services/Analytics.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double kCycleSeconds = 16;

// One cycle: the garage and two of its classes, back, a level race with a nitro press (a video
// for a charge when none is left), then the pause panel's way back to the menu (or the results
// panel's, when traffic ended the race first).
std::string Script(int cycles) {
    std::string s = "# soak: menu, garage, race\n";
    auto at = [&s](double t, const char* button) { s += std::to_string(t) + " click " + button + "\n"; };
    for (int i = 0; i < cycles; ++i) {
        const double t = 4 + i * kCycleSeconds;
        at(t, "GarageButton");
        at(t + 1, "ModsPaintButton");
        at(t + 1.5, "ModsWheelsButton");
        at(t + 2, "ModsBackButton");
        at(t + 3, "RaceButton");
        at(t + 3.5, "LevelRaceButton");
        at(t + 6, "NitroButton");
        at(t + 13, "PauseButton");
        at(t + 13.5, "PauseMenuButton");
        // A race that traffic ended early shows its results instead: their menu button.
        at(t + 14, "MenuButton");
    }
    s += std::to_string(4 + cycles * kCycleSeconds) + " quit\n";
    return s;
}

struct Run {
    long peakKiB = 0;
    long quarterKiB[4] = {};  // the highest resident memory seen in each quarter of the run
    int exitCode = -1;
    int cyclesOffMenu = 0;  // cycles whose first click found no menu
    std::uintmax_t logBytes = 0, rolledBytes = 0;
    double wallSeconds = 0;
};

Run Soak(int cycles) {
    Run r;
    std::string dir = (fs::temp_directory_path() / "tr-soak-XXXXXX").string();
    if (!mkdtemp(dir.data())) return r;
    // A player who has started the game before and is past the tutorial and the one-off popups
    // and offers, so every cycle is the same.
    const std::string first =
        std::string(TR_APP_PATH) + " --headless --frames 2 --data-dir " + dir + " 2>/dev/null";
    if (std::system(first.c_str()) != 0) return r;
    std::string error;
    if (!prefs::PlayerPrefs::Open(dir, &error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return r;
    }
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    prefs::PlayerPrefs::SetInt("unlock_level_handled", 99);
    prefs::PlayerPrefs::SetInt("completed_feature", 1);
    prefs::PlayerPrefs::SetInt("SelectedPlayerCarIndex", 0);
    prefs::PlayerPrefs::Close();
    const fs::path script = fs::path(dir) / "soak.txt";
    std::ofstream(script) << Script(cycles);
    const fs::path out = fs::path(dir) / "out.txt";

    const auto start = std::chrono::steady_clock::now();
    const char* app = std::getenv("TR_SOAK_APP");
    if (!app) app = TR_APP_PATH;
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen(out.c_str(), "w", stderr);
        execl(app, app, "--headless", "--data-dir", dir.c_str(), "--input", script.c_str(), "--seed", "1",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    std::vector<long> samples;
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        std::ifstream proc(statusFile);
        for (std::string line; std::getline(proc, line);)
            if (line.rfind("VmRSS:", 0) == 0) samples.push_back(std::atol(line.c_str() + 6));
        usleep(20'000);
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        long& q = r.quarterKiB[std::min<size_t>(3, i * 4 / samples.size())];
        q = std::max(q, samples[i]);
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakKiB = usage.ru_maxrss;
    std::ifstream log(out);
    for (std::string line; std::getline(log, line);)
        if (line.find("no active button named 'GarageButton'") != std::string::npos) ++r.cyclesOffMenu;
    std::error_code ec;
    r.logBytes = fs::file_size(fs::path(dir) / "events.jsonl", ec);
    r.rolledBytes = fs::file_size(fs::path(dir) / "events.jsonl.1", ec);
    if (ec) r.rolledBytes = 0;
    fs::remove_all(dir, ec);
    return r;
}

}  // namespace

int main() {
    const char* env = std::getenv("TR_SOAK_CYCLES");
    const int cycles = env ? std::max(20, std::atoi(env)) : 1000;
    const Run r = Soak(cycles);
    std::printf(
        "soak %d cycles: exit %d, %.1f s, peak %.1f MiB, cycles off the menu %d, events.jsonl %ju B, "
        "events.jsonl.1 %ju B (rolled over at %ju B)\n",
        cycles, r.exitCode, r.wallSeconds, r.peakKiB / 1024.0, r.cyclesOffMenu, r.logBytes, r.rolledBytes,
        services::kEventsLogMaxBytes);
    std::printf("soak resident memory by quarter: %.2f %.2f %.2f %.2f MiB; growth %.0f bytes a cycle\n",
                r.quarterKiB[0] / 1024.0, r.quarterKiB[1] / 1024.0, r.quarterKiB[2] / 1024.0,
                r.quarterKiB[3] / 1024.0, (r.quarterKiB[3] - r.quarterKiB[0]) * 1024.0 / (cycles * 0.75));
    return r.exitCode == 0 ? 0 : 1;
}

#pragma once
// The main loop: a window (SDL2 + OpenGL 3.3) or headless, fixed physics steps inside each frame,
// scripted input, and a JSON summary at exit.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

class App {
  public:
    // Runs the game with the command line; returns the process exit code
    // (0 fine, 1 a failure at run time, 2 a bad command line).
    static int Run(int argc, char** argv);
    static void RequestQuit();
    static bool headless();
    // Run calls this once the command line is read and before the data folder is opened; false
    // stops the start with its message (the broken asset's file and field) and exit code 1.
    static void SetStartupCheck(std::function<bool(std::string* error)> check);
    // Content adds its race record to the summary through this.
    static void SetSummaryProvider(std::function<void(nlohmann::json&)> provider);
};

}  // namespace app

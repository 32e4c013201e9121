#pragma once
// The command line of the game.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;  // empty: the default data folder
    std::string scene;    // name or build index; empty: the loading scene
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<int> seed;
    std::string inputFile;
    std::string summaryFile;  // "-" for standard output
    std::string screenshotFile;
    int width = 1280;
    int height = 720;
    bool help = false;
};

// Parses argv; on a bad option or value returns nullopt with the message in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
const char* UsageText();

}  // namespace app

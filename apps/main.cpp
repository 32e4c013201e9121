// traffic-racer: the game. See README.md for the command line and controls.
#include <cstdio>
#include <string>

#include "game/content/Content.hpp"
#include "game/data/KL_Time.hpp"
#include "platform/app/App.hpp"

int main(int argc, char** argv) {
    std::string error;
    if (!KL_Time::ApplyClockOffsetFromEnvironment(&error)) {
        std::fprintf(stderr, "traffic-racer: %s\n", error.c_str());
        return 2;
    }
    content::RegisterAll();
    app::App::SetStartupCheck(content::CheckAssets);
    return app::App::Run(argc, argv);
}

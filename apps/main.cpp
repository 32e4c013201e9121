// traffic-racer: the game. See README.md for the command line and controls.
#include "game/content/Content.hpp"
#include "platform/app/App.hpp"

int main(int argc, char** argv) {
    content::RegisterAll();
    return app::App::Run(argc, argv);
}

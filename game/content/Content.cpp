/*
 * Calls each content part's own registration function, one after another.
 */
#include "game/content/Content.hpp"

namespace content {

void RegisterAll() {
    RegisterLayers();
    RegisterTrafficContent();
    RegisterRaceContent();
    RegisterMenuScene();
    RegisterLoadingScene();
}
}  // namespace content

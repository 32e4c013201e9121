#include "game/content/Content.hpp"

#include "platform/engine/Engine.hpp"

namespace content {
void RegisterAll() {
    RegisterLayers();
    RegisterTrafficContent();
    RegisterRaceContent();
    // An empty scene at build index 0 until the loading scene is built.
    if (!engine::SceneManager::Find(0)) engine::SceneManager::Register(0, "Blank", [] {});
}
}  // namespace content

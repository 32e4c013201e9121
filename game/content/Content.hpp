#pragma once

namespace content {
// Registers every scene, template and resource the game ships with the engine.
void RegisterAll();
}  // namespace content

#pragma once
#include <string>

namespace content {
// Registers every scene, template and resource the game ships with the engine.
void RegisterAll();

// Checks the shipped assets at start-up: false, with one line per problem naming the file and
// the field, when one is missing or broken or names something that does not exist.
bool CheckAssets(std::string* error);

// Each part of the content registers its own scenes and templates.
void RegisterLayers();
void RegisterLoadingScene();    // build index 0, the first scene
void RegisterRaceContent();     // race scenes, player car templates
void RegisterMenuScene();       // build index 1, the main menu
void RegisterTrafficContent();  // traffic car templates, road, barriers, light boxes
}  // namespace content

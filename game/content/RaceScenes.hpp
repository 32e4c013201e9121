#pragma once
// The race scenes: build index 2 is the tutorial race, 3 and on the named races the menu rotates
// through. Each has a spawn point, a finish line with its "Particles", the road world, a camera,
// the race controller and a loading screen with its bar.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/engine/Math.hpp"

namespace content {

struct RaceSceneOptions {
    KL_GamePlayHandler::DayOrNight dayOrNight = KL_GamePlayHandler::DayOrNight::Day;
    float minimumSpeed = 35;  // the car starts at minimumSpeed / 1.75 m/s
    bool twoWay = false;
    engine::Color skyColor{0.45f, 0.65f, 0.9f, 1};
    engine::Color sunColor{1, 0.96f, 0.9f, 1};
    float sunIntensity = 1.1f;
};

struct RaceSceneEntry {
    int buildIndex;
    std::string name;
    RaceSceneOptions options;
};

inline constexpr int kTutorialSceneIndex = 2;

// Every race scene with its build index and name, the tutorial first.
const std::vector<RaceSceneEntry>& RaceScenes();
// The road of the stored level: two-way or not (the tutorial's is one-way).
bool LevelIsTwoWay();

// Fills the scene being built; returns its controller.
KL_GamePlayHandler* BuildRaceScene(const RaceSceneOptions& options);

// The race record for the command line's summary: "waiting", "racing", "won" or "lost", the
// player's statistics and the stored coins, under "race".
std::string RaceState();
void AddRaceRecord(nlohmann::json& summary);

}  // namespace content

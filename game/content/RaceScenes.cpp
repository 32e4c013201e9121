/*
 * Holds the fixed table of race scenes with their sky and sun settings, and works out from a
 * stored preference and the current level whether the road is two-way. The two answers are
 * separate: each table entry leaves twoWay at its default of false.
 */
#include "game/content/RaceScenes.hpp"

#include "game/data/KL_Consts.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace content {

const std::vector<RaceSceneEntry>& RaceScenes() {
    using DN = KL_GamePlayHandler::DayOrNight;
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<RaceSceneEntry> scenes = [] {
        RaceSceneOptions day;
        RaceSceneOptions night;
        night.dayOrNight = DN::Night;
        night.skyColor = engine::Color(0.02f, 0.03f, 0.08f, 1);
        night.sunColor = engine::Color(0.55f, 0.6f, 0.85f, 1);
        night.sunIntensity = 0.25f;
        RaceSceneOptions dusk;
        dusk.dayOrNight = DN::Night;  // low enough a sun for headlights
        dusk.skyColor = engine::Color(0.85f, 0.45f, 0.3f, 1);
        dusk.sunColor = engine::Color(1, 0.6f, 0.4f, 1);
        dusk.sunIntensity = 0.6f;
        return std::vector<RaceSceneEntry>{{kTutorialSceneIndex, "Tutorial", day},
                                           {3, "Race Day", day},
                                           {4, "Race Night", night},
                                           {5, "Race Dusk", dusk}};
    }();
    return scenes;
}

bool LevelIsTwoWay() {
    // A stored zero, or no stored value, answers one-way before the level is looked at.
    if (prefs::PlayerPrefs::GetInt(KL_Consts::IS_TUTORIAL_LEVEL, 0) == 0) return false;
    return KL_LevelDef::GetCurrentLevel().mode == KL_GameMode::TwoWay;
}

}  // namespace content

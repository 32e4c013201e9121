#pragma once
// The level table ("Levels" in the resources): the tutorial level, the predefined levels in
// play order, and the rules that recycle earlier levels with other traffic past the last one.
// The current level index is the stored "Level.Index".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/KL_TrafficInfo.hpp"
#include "platform/engine/Reflect.hpp"

// Race mode of a level, stored as its number; the race controller knows it as KL_GamePlayHandler::Mode.
enum class KL_GameMode : int32_t { OneWay = 0, TwoWay = 1, Bomb = 2 };

class KL_LevelDef {
  public:
    class LevelSettings {
      public:
        float DistanceKM = 1;
        int32_t InitialSeconds = 90;
        KL_GameMode mode = KL_GameMode::OneWay;
        // No finish line: the timer ends the race.
        bool IsBonusLevel = false;
        std::shared_ptr<KL_TrafficInfo> TrafficInfo;

        ENGINE_REFLECT(DistanceKM, InitialSeconds, mode, IsBonusLevel, TrafficInfo)

        // Stores this record's place in OrderedLevels as the current index (its last place if listed twice).
        void SetAsCurrentLevel();
    };

    class BatchLevels {
      public:
        int32_t fromLevel = 0;       // first level index the rule applies to
        int32_t startCopyLevel = 0;  // lowest copied index, inclusive
        int32_t endCopyLevel = 0;    // exclusive; also capped below the last predefined level
        std::shared_ptr<KL_TrafficInfo> TrafficInfoToReplace;

        ENGINE_REFLECT(fromLevel, startCopyLevel, endCopyLevel, TrafficInfoToReplace)
    };

    static constexpr std::string_view LEVEL_INDEX = "Level.Index";
    // Stored indices are read no higher than this, so "index + 1" and the like stay in range.
    static constexpr int32_t kMaxLevelIndex = 2'147'483'647 - 1024;

    static inline std::shared_ptr<KL_LevelDef> instance;
    static inline bool isSet = false;

    LevelSettings tutorialLevel;
    int32_t LevelSeed = 0;
    std::vector<BatchLevels> EndOfContentLevels;
    std::vector<LevelSettings> OrderedLevels;

    ENGINE_REFLECT(tutorialLevel, LevelSeed, EndOfContentLevels, OrderedLevels)

    // The table, loaded on the first call only (absent for the rest of the run if that failed).
    static KL_LevelDef* Instance();
    static void Unload();

    // Stored "Level.Index": 0 when absent or negative, at most kMaxLevelIndex.
    static int32_t GetCurrentLevelIndex();
    static int32_t GetMaxPredefinedLevels();
    // The record of the current index. Always a record: with no table, or an empty one, a
    // default level (1 km, 90 s, one-way, no traffic).
    static LevelSettings& GetCurrentLevel();
    static void AdvanceLevel();

    // The record for a level index, by the same rules. Past the predefined levels it seeds the
    // shared random generator with LevelSeed and leaves it so, and gives the picked record the
    // rule's traffic table.
    LevelSettings& LevelAt(int32_t index);

    std::vector<std::string> Problems() const;
};

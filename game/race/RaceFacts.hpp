#pragma once
// What a race tells everyone who only listens to it: its mode, day or night, the eight race
// events and the tutorial's end. The race's controller is built from these, so they read as
// KL_GamePlayHandler's too.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/engine/Event.hpp"

class KL_PlayerHandler;

struct RaceFacts {
    enum class Mode : int32_t { OneWay = 0, TwoWay = 1, Bomb = 2 };
    enum class DayOrNight : int32_t { Day = 0, Night = 1 };

    // Callback types of the race events.
    using onCountDownStarted = std::function<void()>;
    using onRaceStarted = std::function<void()>;
    using onPlayerSpawned = std::function<void(KL_PlayerHandler* player)>;
    using onPlayerWon = std::function<void(KL_PlayerHandler* player, const std::array<int, 4>& scores)>;
    using onPlayerPassedFinishLine = std::function<void(KL_PlayerHandler* player)>;
    using onPlayerDied = std::function<void(KL_PlayerHandler* player)>;
    using onPaused = std::function<void()>;
    using onResumed = std::function<void()>;

    // Static, so they outlive the scene: listeners subscribe when enabled, unsubscribe when disabled.
    static inline engine::Event<> OnCountDownStarted;
    static inline engine::Event<> OnRaceStarted;
    static inline engine::Event<KL_PlayerHandler*> OnPlayerSpawned;
    // scores: distance, near misses, high speed, opposite direction (already credited).
    static inline engine::Event<KL_PlayerHandler*, const std::array<int, 4>&> OnPlayerWon;
    static inline engine::Event<KL_PlayerHandler*> OnPlayerPassedFinishLine;
    static inline engine::Event<KL_PlayerHandler*> OnPlayerDied;
    static inline engine::Event<> OnPaused;
    static inline engine::Event<> OnResumed;
    // The first-run tutorial overlay raises this once its last step is passed.
    static inline engine::Event<> onTutorialFinished;
};

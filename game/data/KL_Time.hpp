#pragma once
// The game's clock and the record of this run of the app. It lives on its own object, made on
// first use and kept across scenes. Points in time are ticks: 100 ns steps since
// 0001-01-01 00:00:00 UTC, stored as decimal text under name + "_time".
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/SceneInstance.hpp"

class KL_Time : public engine::SceneInstance<KL_Time> {
  public:
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // Returns the current UTC time in ticks.
    using Clock = std::function<int64_t()>;

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 1970-01-01 and 9999-12-31 23:59:59.9999999 in ticks.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    static constexpr std::string_view FIRST_OPEN_TIME = "first_open";
    static constexpr std::string_view LAST_OPEN_TIME = "last_open";

    // Races started since the app started (not stored).
    int SessionGameplayRunTimes = 0;

    // The service, made on first use: stamps "first_open" once ever and "last_open" every run.
    static KL_Time* Instance();

    int64_t GetCurrentSystemTime() const;
    TimeSpan GetPassedTimeSince(int64_t ticks) const;
    // Whole UTC calendar days from the stamp's date to today: 0 the same date, negative ahead.
    int GetPassedNetoDays(int64_t initialDayTicks) const;
    int GetPassedNetoDays(std::string_view timeName) const;
    // The stored ticks; 0 when absent or not a valid stamp.
    int64_t GetTimeSignature(std::string_view timeName) const;
    void SetTimeSignature(std::string_view timeName);
    // A stored text that is not a stamp counts as absent.
    bool HasTimeSignature(std::string_view timeName) const;

    // Replaces the system clock (tests); an empty clock restores it.
    static void SetClock(Clock clock);
    // Moves the game's clock by this many ticks, whatever clock is in use (tests and scripted runs).
    static void SetClockOffset(int64_t ticks);
    static int64_t ClockOffset() { return clockOffset_; }
    // The environment variable a run takes its clock offset from, and the offset's text form: a
    // whole number with an optional sign and unit, d (days), h, m or s (the default): "1d", "-90m".
    static constexpr const char* kClockOffsetVariable = "TRAFFIC_RACER_CLOCK_OFFSET";
    static std::optional<int64_t> ParseClockOffset(std::string_view text);
    // Sets the offset from kClockOffsetVariable when it is set; false with a message when its
    // value is not an offset.
    static bool ApplyClockOffsetFromEnvironment(std::string* error);
    static int64_t SystemNowTicks();
    // Digits only, within 0..kMaxTicks; anything else is no stamp.
    static std::optional<int64_t> ParseTicks(std::string_view text);
    static int64_t TicksFromUtc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                int second = 0);

  private:
    static inline Clock clock_;
    static inline int64_t clockOffset_ = 0;
};

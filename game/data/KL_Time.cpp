/*
 * Provides the game's clock in ticks, stores named timestamps in the settings and measures the
 * time passed since them. Readings go through GetCurrentSystemTime, which takes the system clock
 * or a replacement, adds an offset and clamps the sum to the calendar. Timestamps are stored as
 * decimal text, and one that cannot be parsed reads as 0. The Instance call that creates the
 * object also stamps the first and last opening, with the clock and offset in force at that
 * moment.
 */
#include "game/data/KL_Time.hpp"

#include <cstdlib>
#include <limits>

#include "platform/engine/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {
std::string Key(std::string_view timeName) {
    return std::string(timeName) + "_time";
}

// Day number of a tick count, rounding toward the past so a stamp before year 1 stays consistent.
int64_t DayOf(int64_t ticks) {
    // Division truncates toward zero, so tick -1 would land on day 0 and is moved to -1. Exactly
    // one day before zero has no remainder and stays at -1.
    int64_t d = ticks / KL_Time::kTicksPerDay;
    if (ticks % KL_Time::kTicksPerDay < 0) --d;
    return d;
}
}  // namespace

KL_Time* KL_Time::Instance() {
    if (KL_Time* t = SceneInstance::Instance()) return t;
    engine::GameObject* go = engine::CreateGameObject("KL_Time");
    KL_Time* t = Adopt(go->AddComponent<KL_Time>());
    go->name = "KL_Time";
    engine::DontDestroyOnLoad(go);
    t->SessionGameplayRunTimes = 0;
    // Written only when no readable stamp exists, so a damaged one is replaced. The last-open
    // stamp is overwritten each time the object is created, and its former value is gone once
    // Instance returns.
    if (!t->HasTimeSignature(FIRST_OPEN_TIME)) t->SetTimeSignature(FIRST_OPEN_TIME);
    t->SetTimeSignature(LAST_OPEN_TIME);
    return t;
}

int64_t KL_Time::SystemNowTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<TimeSpan>(since).count();
}

void KL_Time::SetClock(Clock clock) {
    clock_ = std::move(clock);
}

void KL_Time::SetClockOffset(int64_t ticks) {
    clockOffset_ = ticks;
}

int64_t KL_Time::GetCurrentSystemTime() const {
    const int64_t now = clock_ ? clock_() : SystemNowTicks();
    // An offset never takes the clock outside the calendar.
    int64_t moved = 0;
    // A sum can overflow only when both parts have the same sign, so the offset's sign tells which
    // end of the calendar was passed.
    if (__builtin_add_overflow(now, clockOffset_, &moved)) moved = clockOffset_ < 0 ? 0 : kMaxTicks;
    return moved < 0 ? 0 : (moved > kMaxTicks ? kMaxTicks : moved);
}

std::optional<int64_t> KL_Time::ParseClockOffset(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A bare number means seconds: "-90" is 90 seconds back, "2h" is 7200 seconds ahead.
    int64_t unit = kTicksPerSecond;
    if (!text.empty()) {
        switch (text.back()) {
            case 'd':
                unit = kTicksPerDay;
                break;
            case 'h':
                unit = 3600 * kTicksPerSecond;
                break;
            case 'm':
                unit = 60 * kTicksPerSecond;
                break;
            case 's':
                unit = kTicksPerSecond;
                break;
            default:
                // 0 marks "no unit letter". The last character then stays in the text, so a digit
                // is kept as part of the number and the "x" of "15x" is rejected by the loop
                // below.
                unit = 0;
                break;
        }
        if (unit != 0)
            text.remove_suffix(1);
        else
            unit = kTicksPerSecond;
    }
    // Checked after sign and unit are stripped, so "+" or "d" alone fails here. Twelve digits keep
    // `count` well inside int64_t; only the product needs an overflow check.
    if (text.empty() || text.size() > 12) return std::nullopt;
    int64_t count = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        count = count * 10 + (c - '0');
    }
    // Twelve digits of days would leave the calendar; the clock is clamped to it anyway.
    int64_t ticks = 0;
    if (__builtin_mul_overflow(count, unit, &ticks)) return std::nullopt;
    return negative ? -ticks : ticks;
}

bool KL_Time::ApplyClockOffsetFromEnvironment(std::string* error) {
    const char* value = std::getenv(kClockOffsetVariable);
    // An unset variable is a success and leaves the offset alone. One that is set but empty or
    // malformed is an error, also without changing the offset.
    if (!value) return true;
    auto ticks = ParseClockOffset(value);
    if (!ticks) {
        if (error)
            *error = std::string(kClockOffsetVariable) + ": \"" + engine::Printable(value) +
                     "\" is not a clock offset (a whole number with an optional sign and d, h, m or s)";
        return false;
    }
    SetClockOffset(*ticks);
    return true;
}

KL_Time::TimeSpan KL_Time::GetPassedTimeSince(int64_t ticks) const {
    int64_t diff = 0;
    // The current time is never negative, so only a stamp far below zero can overflow, which gives
    // the longest span. A stamp in the future gives a negative span.
    if (__builtin_sub_overflow(GetCurrentSystemTime(), ticks, &diff))
        diff = ticks < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return TimeSpan(diff);
}

// Counts midnights crossed, not full 24 hours: from 23:59 to 00:01 is 1, from 00:01 to 23:59 the
// same day is 0. A future day gives a negative number.
int KL_Time::GetPassedNetoDays(int64_t initialDayTicks) const {
    // Both day numbers lie within about +-1.1e14, so the difference cannot overflow.
    int64_t days = DayOf(GetCurrentSystemTime()) - DayOf(initialDayTicks);
    return engine::mathf::SaturateToInt(static_cast<double>(days));
}

int KL_Time::GetPassedNetoDays(std::string_view timeName) const {
    return GetPassedNetoDays(GetTimeSignature(timeName));
}

int64_t KL_Time::GetTimeSignature(std::string_view timeName) const {
    // A missing stamp also reads as 0, which makes the passed time enormous; HasTimeSignature
    // tells the two cases apart.
    return ParseTicks(prefs::PlayerPrefs::GetString(Key(timeName), "0")).value_or(0);
}

void KL_Time::SetTimeSignature(std::string_view timeName) {
    prefs::PlayerPrefs::SetString(Key(timeName), std::to_string(GetCurrentSystemTime()));
}

bool KL_Time::HasTimeSignature(std::string_view timeName) const {
    std::string key = Key(timeName);
    return prefs::PlayerPrefs::HasKey(key) && ParseTicks(prefs::PlayerPrefs::GetString(key, "")).has_value();
}

std::optional<int64_t> KL_Time::ParseTicks(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        // The limit is rearranged to avoid computing the too large value. Were it 25, v = 2 would
        // accept digit 5, as (25 - 5) / 10 is 2, and refuse 6, as (25 - 6) / 10 is 1.
        if (v > (kMaxTicks - digit) / 10) return std::nullopt;  // past year 9999, checked before it can wrap
        v = v * 10 + digit;
    }
    return v;
}

int64_t KL_Time::TicksFromUtc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    // The date is not validated: a day past the month's end rolls over, so 30 February 2023 counts
    // as 2 March.
    sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    int64_t days = date.time_since_epoch().count();
    // Days before 1970 are negative and subtract from the epoch. For 2 January 1970, 00:00:10,
    // `days` is 1 and the result is the epoch plus one day and ten seconds.
    return kUnixEpochTicks + days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
}

// The time service: start stamps, the signature format, day counts and damaged signatures.
#include <stdlib.h>

#include <climits>
#include <string>

#include "game/data/KL_Time.hpp"
#include "tests/game/data/DataTestSupport.hpp"

using prefs::PlayerPrefs;

namespace {

// Time stands still in these tests until SetNow moves it. The clock handed to the service captures
// the fixture and reads now_ on each call, so it must not be called after the fixture is gone.
class TimeTest : public datatest::DataTest {
  protected:
    void SetNow(int64_t ticks) {
        now_ = ticks;
        KL_Time::SetClock([this] { return now_; });
    }
    int64_t now_ = 0;
};

// A signature is stored as text under the given name plus "_time". The value counts 100 ns ticks:
// 12:30:15 on that day is 1709296215 s after the Unix epoch, which is 17092962150000000 ticks, and
// adding the epoch's own 621355968000000000 gives the stored number.
TEST_F(TimeTest, SignatureIsDecimalTicksSinceYearOne) {
    SetNow(KL_Time::TicksFromUtc(2024, 3, 1, 12, 30, 15));
    KL_Time::Instance()->SetTimeSignature("daily_reward");
    EXPECT_EQ(PlayerPrefs::GetString("daily_reward_time", ""), "638448930150000000");
    EXPECT_EQ(KL_Time::Instance()->GetTimeSignature("daily_reward"), 638448930150000000);
    EXPECT_EQ(KL_Time::TicksFromUtc(1970, 1, 1), KL_Time::kUnixEpochTicks);
    EXPECT_EQ(KL_Time::TicksFromUtc(1, 1, 1), 0);
}

// SetNow is not called here, so the real clock is read and wide limits are the most that can be
// checked. The test needs a machine clock set between 2024 and 2100.
TEST_F(TimeTest, SystemClockIsNowInTicks) {
    int64_t ticks = KL_Time::Instance()->GetCurrentSystemTime();
    EXPECT_GT(ticks, KL_Time::TicksFromUtc(2024, 1, 1));
    EXPECT_LT(ticks, KL_Time::TicksFromUtc(2100, 1, 1));
}

TEST_F(TimeTest, FirstRunStampsBothStartsLaterRunsOnlyTheLast) {
    int64_t first = KL_Time::TicksFromUtc(2024, 5, 1, 8);
    // The clock must be set before the first Instance() call, because creating the service is what
    // writes the start stamps.
    SetNow(first);
    KL_Time* t = KL_Time::Instance();
    EXPECT_EQ(t->gameObject()->name, "KL_Time");
    EXPECT_TRUE(t->gameObject()->IsPersistent());
    EXPECT_EQ(KL_Time::Instance(), t);
    EXPECT_EQ(t->GetTimeSignature("first_open"), first);
    EXPECT_EQ(t->GetTimeSignature("last_open"), first);

    // The next run of the app: a fresh runtime and store connection, a day later.
    engine::Runtime::Reset();
    Restart();
    // The second Instance() call finds a valid first stamp and leaves it alone, but overwrites the
    // last one, so the two now lie one day apart.
    SetNow(first + KL_Time::kTicksPerDay);
    KL_Time* again = KL_Time::Instance();
    EXPECT_EQ(again->GetTimeSignature(KL_Time::FIRST_OPEN_TIME), first);
    EXPECT_EQ(again->GetTimeSignature(KL_Time::LAST_OPEN_TIME), first + KL_Time::kTicksPerDay);
}

TEST_F(TimeTest, RaceCountRestartsWithTheServiceAndIsNotStored) {
    KL_Time* t = KL_Time::Instance();
    EXPECT_EQ(t->SessionGameplayRunTimes, 0);
    t->SessionGameplayRunTimes += 1;
    int rows = StoredRows();
    engine::Destroy(t->gameObject());
    // The frame lets the destroy take effect, so that Instance() builds a new service rather than
    // returning the old one.
    engine::Runtime::Frame(1.0 / 60);
    KL_Time* fresh = KL_Time::Instance();
    EXPECT_EQ(fresh->SessionGameplayRunTimes, 0);
    // The new service may rewrite the last start stamp, whose row exists already, but neither it
    // nor the counter may add a row.
    EXPECT_EQ(StoredRows(), rows);
}

// Days are the difference of two UTC dates, not elapsed time divided by 24 hours. Two minutes
// across midnight count as 1, while almost a full day within one date counts as 0. From 15 January
// 09:00 to 16 February 07:00 only 31 days and 22 hours pass, yet the dates are 32 apart. A clock
// that was set back gives a negative count, so callers must expect values below zero.
TEST_F(TimeTest, DaysCountByUtcCalendarDate) {
    struct Case {
        const char* what;
        int64_t stamp, now;
        int days;
    } cases[] = {
        {"two minutes across midnight", KL_Time::TicksFromUtc(2024, 6, 10, 23, 59),
         KL_Time::TicksFromUtc(2024, 6, 11, 0, 1), 1},
        {"end of January", KL_Time::TicksFromUtc(2024, 1, 31, 12), KL_Time::TicksFromUtc(2024, 2, 1, 12), 1},
        {"15 Jan to 16 Feb", KL_Time::TicksFromUtc(2024, 1, 15, 9), KL_Time::TicksFromUtc(2024, 2, 16, 7),
         32},
        {"same date, hours apart", KL_Time::TicksFromUtc(2024, 6, 10, 0, 0, 1),
         KL_Time::TicksFromUtc(2024, 6, 10, 23, 59, 59), 0},
        {"leap day in between", KL_Time::TicksFromUtc(2024, 2, 28), KL_Time::TicksFromUtc(2024, 3, 1), 2},
        {"over new year", KL_Time::TicksFromUtc(2023, 12, 31, 22), KL_Time::TicksFromUtc(2024, 1, 1, 1), 1},
        {"clock set back a day", KL_Time::TicksFromUtc(2024, 6, 10, 1), KL_Time::TicksFromUtc(2024, 6, 9, 23),
         -1},
        {"clock set back a week", KL_Time::TicksFromUtc(2024, 6, 10), KL_Time::TicksFromUtc(2024, 6, 3), -7},
    };
    KL_Time* t = KL_Time::Instance();
    for (const auto& c : cases) {
        SetNow(c.stamp);
        t->SetTimeSignature("daily_reward");
        SetNow(c.now);
        // The overload with a name reads the stored signature and the one with ticks takes the
        // stamp directly; both must agree.
        EXPECT_EQ(t->GetPassedNetoDays("daily_reward"), c.days) << c.what;
        EXPECT_EQ(t->GetPassedNetoDays(c.stamp), c.days) << c.what;
    }
}

TEST_F(TimeTest, DamagedSignaturesCountAsAbsent) {
    SetNow(KL_Time::TicksFromUtc(2024, 6, 10));
    KL_Time* t = KL_Time::Instance();
    // A valid signature consists of digits alone, with no sign, space, exponent or hex prefix, and
    // lies between 0 and kMaxTicks. 9223372036854775807 fits into 64 bits but is past the end of
    // the calendar, and the last entry is just one tick too large.
    const char* bad[] = {"",
                         "abc",
                         "-5",
                         "+5",
                         "12a",
                         " 123",
                         "1e9",
                         "0x10",
                         "99999999999999999999",
                         "9223372036854775807",
                         "9223372036854775808",
                         "3155378976000000000"};
    for (const char* text : bad) {
        PlayerPrefs::SetString("daily_reward_time", text);
        EXPECT_FALSE(t->HasTimeSignature("daily_reward")) << '"' << text << '"';
        EXPECT_EQ(t->GetTimeSignature("daily_reward"), 0) << '"' << text << '"';
    }
    // A stamp of another type than text is no stamp either.
    PlayerPrefs::SetInt("daily_reward_time", 5);
    EXPECT_FALSE(t->HasTimeSignature("daily_reward"));
    // The last tick of year 9999 and tick 0 are still stamps.
    PlayerPrefs::SetString("daily_reward_time", "3155378975999999999");
    EXPECT_TRUE(t->HasTimeSignature("daily_reward"));
    EXPECT_EQ(t->GetTimeSignature("daily_reward"), KL_Time::kMaxTicks);
    // GetTimeSignature returns 0 for a missing stamp as well as for a stored 0, so
    // HasTimeSignature is the call that tells them apart.
    PlayerPrefs::SetString("daily_reward_time", "0");
    EXPECT_TRUE(t->HasTimeSignature("daily_reward"));
    EXPECT_FALSE(t->HasTimeSignature("never_set"));
}

TEST_F(TimeTest, DamagedFirstStampIsWrittenAgain) {
    // The damaged text has to be in place before the service is created. As it counts as absent,
    // the service treats this run as the first and stamps it.
    PlayerPrefs::SetString("first_open_time", "garbage");
    SetNow(KL_Time::TicksFromUtc(2024, 7, 1));
    KL_Time::Instance();
    EXPECT_EQ(PlayerPrefs::GetString("first_open_time", ""),
              std::to_string(KL_Time::TicksFromUtc(2024, 7, 1)));
}

TEST_F(TimeTest, ExtremeTickArgumentsDoNotOverflow) {
    SetNow(KL_Time::TicksFromUtc(2024, 6, 10));
    KL_Time* t = KL_Time::Instance();
    // Now minus INT64_MIN is larger than a 64-bit value can hold, so the result stops at INT64_MAX
    // instead of wrapping to a negative time.
    EXPECT_EQ(t->GetPassedTimeSince(INT64_MIN).count(), INT64_MAX);
    EXPECT_EQ(t->GetPassedTimeSince(now_ - 5).count(), 5);
    // For the extreme stamps just the sign of the day count is fixed: a stamp far in the past
    // gives a positive count, one far in the future a negative count.
    EXPECT_GT(t->GetPassedNetoDays(INT64_MIN), 0);
    EXPECT_LT(t->GetPassedNetoDays(INT64_MAX), 0);
    EXPECT_EQ(t->GetPassedNetoDays(KL_Time::TicksFromUtc(2024, 6, 9)), 1);
}

// An offset is an optional sign, whole digits and an optional unit of s, m, h or d; without a unit
// it means seconds. The last row is well formed but is rejected because its tick count, about
// 8.6e23, does not fit into 64 bits.
TEST_F(TimeTest, ClockOffsetMovesEveryClockAndComesFromTheEnvironment) {
    constexpr int64_t kHour = 3600 * KL_Time::kTicksPerSecond;
    struct Case {
        const char* text;
        bool ok;
        int64_t ticks;
    } cases[] = {
        {"1d", true, KL_Time::kTicksPerDay},
        {"-36h", true, -36 * kHour},
        {"+90m", true, 90 * 60 * KL_Time::kTicksPerSecond},
        {"45", true, 45 * KL_Time::kTicksPerSecond},
        {"0s", true, 0},
        {"", false, 0},
        {"d", false, 0},
        {"-", false, 0},
        {"1.5d", false, 0},
        {"1 d", false, 0},
        {"1w", false, 0},
        {"999999999999d", false, 0},
    };
    for (const Case& c : cases) {
        auto parsed = KL_Time::ParseClockOffset(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // The second condition keeps a failed parse from being dereferenced, as the check above
        // reports a mismatch but does not end the test.
        if (c.ok && parsed) {
            EXPECT_EQ(*parsed, c.ticks) << c.text;
        }
    }

    SetNow(KL_Time::TicksFromUtc(2027, 3, 10, 23, 59));
    KL_Time* t = KL_Time::Instance();
    t->SetTimeSignature("daily_reward");
    ::setenv(KL_Time::kClockOffsetVariable, "2m", 1);
    std::string error;
    EXPECT_TRUE(KL_Time::ApplyClockOffsetFromEnvironment(&error)) << error;
    // The offset is added on top of the injected clock: 23:59 plus two minutes is 00:01 on the
    // next date, so the stamp taken before the offset is now one day old.
    EXPECT_EQ(t->GetCurrentSystemTime(), KL_Time::TicksFromUtc(2027, 3, 11, 0, 1));
    EXPECT_EQ(t->GetPassedNetoDays("daily_reward"), 1);
    // A bad value changes nothing and says what is wrong.
    ::setenv(KL_Time::kClockOffsetVariable, "tomorrow", 1);
    EXPECT_FALSE(KL_Time::ApplyClockOffsetFromEnvironment(&error));
    EXPECT_NE(error.find("TRAFFIC_RACER_CLOCK_OFFSET"), std::string::npos);
    EXPECT_EQ(KL_Time::ClockOffset(), 2 * 60 * KL_Time::kTicksPerSecond);
    ::unsetenv(KL_Time::kClockOffsetVariable);
    // An unset variable is not an error, unlike a value that cannot be parsed.
    EXPECT_TRUE(KL_Time::ApplyClockOffsetFromEnvironment(&error));
    // The clock never leaves the calendar.
    KL_Time::SetClockOffset(-now_ - KL_Time::kTicksPerDay);
    EXPECT_EQ(t->GetCurrentSystemTime(), 0);
    KL_Time::SetClockOffset(INT64_MAX);
    EXPECT_EQ(t->GetCurrentSystemTime(), KL_Time::kMaxTicks);
    // The offset is set through static calls and does not belong to the instance, so it is cleared
    // here rather than left for later tests.
    KL_Time::SetClockOffset(0);
}

}  // namespace

// Mutation fuzzing of every parser that reads outside input: settings assets, input scripts,
// stored time stamps and stored colours. Each target runs for TR_FUZZ_SECONDS (2 by default, so
// the test command stays quick; `make fuzz` runs them for longer). A crash, a sanitizer report,
// an exception or a broken promise of the parser fails the test and prints the input.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/data/CarHandling.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Time.hpp"
#include "game/data/KL_TrafficInfo.hpp"
#include "game/data/KL_Wheels.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/app/InputScript.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/vehicle/Vehicles.hpp"

namespace {

// An unset variable, text that atof cannot read (it gives 0), a zero and a negative number all end
// in the 2 s default, so a mistyped value shortens the fuzzing instead of failing it.
double Seconds() {
    const char* s = std::getenv("TR_FUZZ_SECONDS");
    const double v = s ? std::atof(s) : 0;
    return v > 0 ? v : 2.0;
}

// A file that cannot be opened yields an empty string and no error, so the caller has to test for
// that. Binary mode keeps line endings as they are stored.
std::string ReadFile(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Byte-level mutations plus tokens that parsers tend to trip on.
class Mutator {
  public:
    // The same seed gives the same edits on every platform: the output of mt19937 is fixed by the
    // standard, and Pick takes a plain remainder instead of a standard distribution, whose results
    // differ between libraries.
    explicit Mutator(uint32_t seed) : rng_(seed) {}
    // Works on its own copy and applies one to four edits in a row, each to the result of the one
    // before.
    std::string Mutate(std::string s) {
        static const char* kTokens[] = {"1e400",
                                        "-1e400",
                                        "1e39",
                                        "1e300",
                                        "-0",
                                        "18446744073709551616",
                                        "2147483648",
                                        "-2147483649",
                                        "nan",
                                        "inf",
                                        "null",
                                        "true",
                                        "\"\"",
                                        "[]",
                                        "{}",
                                        "\"../../etc/passwd\"",
                                        "\"/etc/passwd\"",
                                        "\x1b[2J",
                                        "\xc2\x9b",
                                        "\n",
                                        "#",
                                        " ",
                                        "\t",
                                        "0",
                                        "=",
                                        "\"Traffic/City\"",
                                        "9999999999999999999"};
        const int n = 1 + Pick(4);
        for (int k = 0; k < n; ++k) {
            // For a non-empty string the position is below its size, so overwriting and erasing
            // hit a real byte. For an empty one it is 0, where the two plain inserts still work
            // and the other edits are skipped.
            const size_t at = s.empty() ? 0 : Pick(static_cast<int>(s.size()));
            switch (Pick(6)) {
                case 0:
                    if (!s.empty()) s[at] = static_cast<char>(Pick(256));
                    break;
                case 1:
                    s.insert(at, 1, static_cast<char>(Pick(256)));
                    break;
                case 2:
                    // std::string clips a length that runs past the end: at position 10 of 12
                    // bytes, a length of 16 removes the last two.
                    if (!s.empty()) s.erase(at, 1 + Pick(16));
                    break;
                case 3:
                    s.insert(at, kTokens[Pick(static_cast<int>(std::size(kTokens)))]);
                    break;
                case 4:
                    // substr returns a separate string, so the insert does not read from the text
                    // it is shifting.
                    if (!s.empty()) s.insert(at, s.substr(Pick(static_cast<int>(s.size())), 1 + Pick(32)));
                    break;
                case 5:
                    // Cuts the text off at the position, which leaves an empty input when it is 0.
                    if (!s.empty()) s.resize(at);
                    break;
            }
        }
        return s;
    }
    // Gives a number from 0 to n - 1. For n of 1 or less it returns 0 without drawing from the
    // generator, which also avoids a remainder by zero. The remainder is taken unsigned, so it
    // cannot be negative.
    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  private:
    std::mt19937 rng_;
};

// Runs check on mutations of the seeds until time is up; stops at the first failure.
void Fuzz(const std::vector<std::string>& seeds, const std::function<void(const std::string&)>& check,
          double seconds = Seconds()) {
    // Drawn anew for each call, so every run explores other inputs. The trace below adds it to
    // each failure message; putting that number here again replays the same sequence of inputs.
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("fuzz seed " + std::to_string(seed));
    Mutator m(seed);
    // The time is tested between inputs, so a check that hangs is not interrupted by it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string input;
    long runs = 0;
    // Mutations pile up on the last input now and then, to get deeper than one step from a seed.
    while (std::chrono::steady_clock::now() < end) {
        // Runs 3, 7, 11 and so on start from the input of the run before, which itself came from a
        // seed, so an input is at most two rounds, or eight edits, away from one. An emptied input
        // falls back to a seed. The seed list must not be empty, as Pick(0) still returns index 0.
        const std::string& base =
            (runs % 4 == 3 && !input.empty()) ? input : seeds[m.Pick(static_cast<int>(seeds.size()))];
        input = m.Mutate(base);
        check(input);
        ++runs;
        // An ASSERT inside check leaves just that function, so the loop has to look for the
        // failure itself. HasFailure covers the whole current test, including failures from before
        // this call.
        if (::testing::Test::HasFailure()) {
            // Dumping through JSON keeps the input on one line of plain ASCII with control bytes
            // escaped. Bytes that are not valid UTF-8 come out as a replacement character instead
            // of raising an exception, so the printed text can differ from the input there.
            ADD_FAILURE() << "input (" << input.size() << " bytes): "
                          << nlohmann::json(input).dump(-1, ' ', true,
                                                        nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    ::testing::Test::RecordProperty("runs", static_cast<int>(runs));
}

// The loop variable is unsigned because a signed char would make bytes from 0x80 up negative and
// count them as control bytes.
bool HasControlBytes(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// For assets with no checks beyond parsing: the parser must not throw, and a refusal must come
// with a reason. After an exception ok is still false, so the reason is tested then too.
template <class T>
void CheckAsset(const std::string& text) {
    T asset;
    std::string error;
    bool ok = false;
    EXPECT_NO_THROW(ok = engine::Resources::Parse(text, asset, &error));
    if (!ok) {
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

TEST(Fuzz, SettingsAssets) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path assets = TR_SOURCE_DIR "/assets";
    // Pairs a file below the assets directory, which serves as the single seed, with the check run
    // on its mutations.
    struct Target {
        const char* file;
        std::function<void(const std::string&)> check;
    };
    const std::vector<Target> targets = {
        {"Levels.json",
         [](const std::string& t) {
             KL_LevelDef table;
             std::string error;
             if (engine::Resources::Parse(t, table, &error)) {
                 (void)table.Problems();
                 // Looks up levels at the start, further on and at 2^30 in whatever table was
                 // accepted. The results are dropped, since the lookups just have to return
                 // without a crash or a sanitizer report.
                 for (int32_t i : {0, 1, 40, 200, 1 << 30}) (void)table.LevelAt(i);
             } else {
                 EXPECT_FALSE(error.empty());
             }
         }},
        {"KL_KorvelProperties.json",
         [](const std::string& t) {
             KL_KorvelProperties p;
             std::string error;
             if (engine::Resources::Parse(t, p, &error)) (void)p.Problems();
         }},
        {"KL_PlayerCars.json",
         [](const std::string& t) {
             KL_PlayerCars c;
             std::string error;
             if (engine::Resources::Parse(t, c, &error)) (void)c.Problems();
         }},
        {"KL_Wheels.json", [](const std::string& t) { CheckAsset<KL_Wheels>(t); }},
        {"Traffic/City.json",
         [](const std::string& t) {
             KL_TrafficInfo info;
             std::string error;
             if (engine::Resources::Parse(t, info, &error)) {
                 // However the numbers in the file were mutated, the pool may hold no more names
                 // than the scene limit plus one for each listed car.
                 EXPECT_LE(info.PoolNames().size(),
                           static_cast<size_t>(KL_TrafficInfo::kMaxCarsInScene) + info.trafficCars.size());
             }
         }},
        {"sounds.json", [](const std::string& t) { CheckAsset<audio::SoundBank>(t); }},
        {"CarHandling.json", [](const std::string& t) { CheckAsset<CarHandling>(t); }},
    };
    // Lives across all targets and is cleared after every input, so the captured text does not
    // pile up over a long run.
    engine::LogCapture quiet;
    for (const auto& target : targets) {
        SCOPED_TRACE(target.file);
        const std::string seed = ReadFile(assets / target.file);
        ASSERT_FALSE(seed.empty());
        // The assets share one budget between them.
        Fuzz(
            {seed},
            [&](const std::string& text) {
                target.check(text);
                quiet.Clear();
            },
            2 * Seconds() / static_cast<double>(targets.size()));
        // Going on would be pointless: Fuzz would see the earlier failure and stop each later
        // target after one input.
        if (HasFailure()) return;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

TEST(Fuzz, InputScripts) {
    // The first script has comments and a key name with a space in it; the second has an exponent
    // in a time, a blank line, repeated spaces and a CRLF ending.
    const std::vector<std::string> seeds = {
        "# drive\n0 key down Up\n0.5 key down Left Shift\n1 axis Horizontal -0.5\n2 tilt 0.25\n3 click "
        "RestartButton\n4 quit # done\n",
        "0 key down W\n1e2 key up W\n\n  2   axis   Vertical   1  \r\n",
    };
    Fuzz(seeds, [](const std::string& text) {
        std::string error;
        std::optional<std::vector<app::ScriptEvent>> events;
        ASSERT_NO_THROW(events = app::ParseInputScript(text, &error));
        if (!events) {
            // rfind with position 0 matches at the very start or not at all. A refusal must name
            // its line, and must not echo raw control bytes from the script, such as the escape
            // sequence among the tokens.
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
            EXPECT_FALSE(HasControlBytes(error)) << error;
            return;
        }
        EXPECT_LE(events->size(), app::kMaxScriptEvents);
        for (size_t i = 0; i < events->size(); ++i) {
            const auto& e = (*events)[i];
            // Tokens such as nan, inf and 1e400 must not get through as a time or a value.
            EXPECT_TRUE(std::isfinite(e.time) && e.time >= 0);
            EXPECT_TRUE(std::isfinite(e.value));
            if (i) {
                // Events come out ordered by time; equal times are allowed.
                EXPECT_LE((*events)[i - 1].time, e.time);
            }
        }
    });
}

TEST(Fuzz, StoredTimeStamps) {
    const std::vector<std::string> seeds = {"638400000000000000", "0", "3155378975999999999", "1"};
    Fuzz(seeds, [](const std::string& text) {
        // Refused text ends the check. For accepted text the last comparison is between two
        // optionals, so a second parse that refuses the number fails as well.
        const auto ticks = KL_Time::ParseTicks(text);
        if (!ticks) return;
        EXPECT_GE(*ticks, 0);
        EXPECT_LE(*ticks, KL_Time::kMaxTicks);
        // A stamp that reads back must be written the same way.
        EXPECT_EQ(KL_Time::ParseTicks(std::to_string(*ticks)), ticks);
    });
}

TEST(Fuzz, StoredColours) {
    const std::vector<std::string> seeds = {vehicle::Vehicles::EncodeColor(engine::Color(0.5f, 0.25f, 1, 1)),
                                            vehicle::Vehicles::EncodeColor(engine::Color(0, 0, 0, 0)), "AAAA",
                                            ""};
    Fuzz(seeds, [](const std::string& text) {
        engine::Color c;
        bool any = false;
        // The result is dropped on purpose: the round trip below must hold for whatever c
        // contains, also after a refusal.
        ASSERT_NO_THROW(any = vehicle::Vehicles::DecodeColor(text, &c));
        (void)any;
        // Whatever decoded, encoding it and decoding again gives the same bits.
        engine::Color again;
        vehicle::Vehicles::DecodeColor(vehicle::Vehicles::EncodeColor(c), &again);
        // Compares bytes and not values, because a NaN component would be unequal to itself, while
        // 0 and -0 would pass as equal.
        EXPECT_EQ(std::memcmp(&c, &again, sizeof c), 0);
    });
}

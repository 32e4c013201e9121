// Input from outside the game has limits: scripts of bounded size and event count, axis values
// a float can hold, messages that show control bytes escaped, and a summary that fails loudly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app/InputScript.hpp"
#include "platform/app/Options.hpp"
#include "platform/engine/Format.hpp"
#include "tests/support/RunCommand.hpp"

namespace {

using Outcome = test::CommandResult;
constexpr auto Shell = test::RunCommand;

// Newline is allowed, as the output consists of lines; 0x7f is the delete character. The unsigned
// type matters: where char is signed, the bytes of UTF-8 letters would be negative and count as
// below 0x20.
bool HasControlBytes(const std::string& s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
    return false;
}

}  // namespace

TEST(InputScriptLimitsTest, AxisValuesMustFitAFloat) {
    std::string err;
    // The largest float is about 3.403e38, so -3.5e38 is just out of range although a double holds
    // it easily.
    for (const char* bad : {"1 axis Horizontal 1e300", "1 axis Horizontal -3.5e38", "1 axis Horizontal inf",
                            "1 axis Horizontal nan"}) {
        EXPECT_FALSE(app::ParseInputScript(bad, &err)) << bad;
        EXPECT_NE(err.find("line 1: axis value must be a number"), std::string::npos) << err;
    }
    // 3.4e38 still fits. -1e-50 is too small for a float to tell from zero, yet it is accepted:
    // only values that are too large are refused.
    auto ok = app::ParseInputScript("1 axis Horizontal 3.4e38\n2 axis Vertical -1e-50\n", &err);
    ASSERT_TRUE(ok) << err;
    EXPECT_FLOAT_EQ((*ok)[0].value, 3.4e38f);
}

TEST(InputScriptLimitsTest, ControlBytesAreShownEscaped) {
    std::string err;
    // The bytes c2 9b are the UTF-8 form of U+009B, a control character that some terminals treat
    // like escape and an opening bracket. The literal is split there because the digits 31 would
    // otherwise be read as part of the hex escape.
    EXPECT_FALSE(
        app::ParseInputScript("0 quit\n1 \x1b[2Jjump\x07 \xc2\x9b"
                              "31m\n",
                              &err));
    EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    EXPECT_FALSE(HasControlBytes(err)) << err;
    EXPECT_NE(err.find("\\x1b[2Jjump\\x07"), std::string::npos) << err;
    EXPECT_NE(err.find("\\xc2\\x9b31m"), std::string::npos) << err;
    EXPECT_FALSE(app::ParseOptions({"--\x1b]0;owned\x07"}, &err));
    EXPECT_FALSE(HasControlBytes(err)) << err;
    EXPECT_EQ(engine::Printable("caf\xc3\xa9 ok"), "caf\xc3\xa9 ok");  // ordinary UTF-8 stays
}

TEST(InputScriptLimitsTest, OutsideTextInARunsMessagesIsEscapedAndCut) {
    std::string dir = (std::filesystem::temp_directory_path() / "tr-echo-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and dir holds the real name afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string script = dir + "/script.txt";
    // Two names make 4,000,000 bytes, and 4 MiB is 4,194,304, so the script stays under its size
    // limit and the run reaches the messages about the names.
    const std::string huge(2'000'000, 'B');  // two of them still fit a script
    {
        std::FILE* f = std::fopen(script.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string text =
            "0 key down \x1b[31mNope\n0 click \x1b]0;owned\x07"
            "Button\n0 click " +
            huge + "\n0.1 key down " + huge + "\n0.2 quit\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const std::string game = std::string(TR_APP_PATH) + " --headless --frames 30 --data-dir " + dir;
    Outcome r = Shell(game + " --input " + script + " 2>&1");
    // Unknown keys and buttons are reported but do not fail the run. Failure texts show only the
    // first 2000 characters, so an uncut message cannot flood the test log.
    EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
    EXPECT_FALSE(HasControlBytes(r.out)) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("unknown key name '\\x1b[31mNope'"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("no active button named '\\x1b]0;owned\\x07Button'"), std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("BBB... (2000000 bytes)'"), std::string::npos) << r.out.substr(0, 2000);
    // The script holds about 4 MB of names, so output this small shows that both long ones were
    // cut.
    EXPECT_LT(r.out.size(), 20'000u);

    // One environment value may hold at most 128 KiB.
    ASSERT_EQ(setenv("TRAFFIC_RACER_CLOCK_OFFSET", ("\x1b[2J" + huge.substr(0, 100000)).c_str(), 1), 0);
    // The game inherits the variable through the shell. It is unset straight after the run, so
    // later runs in this process do not see it.
    r = Shell(game + " 2>&1");
    unsetenv("TRAFFIC_RACER_CLOCK_OFFSET");
    EXPECT_EQ(r.code, 2) << r.out.substr(0, 2000);
    EXPECT_FALSE(HasControlBytes(r.out)) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("\"\\x1b[2JBBB"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_LT(r.out.size(), 2'000u);
    std::filesystem::remove_all(dir);

    // The cut keeps whole characters and says the length.
    EXPECT_EQ(engine::Printable("ab\xc3\xa9z", 3), "ab... (5 bytes)");
    // Three bytes at a limit of three stay whole and get no length note. The five bytes in the
    // check above are cut back to two, because a cut at three would split the two-byte letter.
    EXPECT_EQ(engine::Printable("abc", 3), "abc");
}

TEST(InputScriptLimitsTest, ScriptsAreRefusedPastTheirStatedSize) {
    std::string err;
    std::string many;
    // Counting up to and including the limit gives 100,001 events. At 14 bytes a line that is
    // about 1.4 MB, well below 4 MiB, so the event count is the limit that trips.
    for (size_t i = 0; i <= app::kMaxScriptEvents; ++i) many += "0 key down Up\n";
    EXPECT_FALSE(app::ParseInputScript(many, &err));
    EXPECT_NE(err.find("more than 100000 events"), std::string::npos) << err;
    // Taking one line off leaves exactly 100,000 events, which must be accepted.
    many.resize(many.size() - std::string("0 key down Up\n").size());
    EXPECT_TRUE(app::ParseInputScript(many, &err)) << err;

    // An endless file is cut off at the stated size, not read into memory.
    EXPECT_FALSE(app::LoadInputScript("/dev/zero", &err));
    EXPECT_NE(err.find("/dev/zero: the input script is larger than 4 MiB"), std::string::npos) << err;
    const Outcome r = Shell(std::string(TR_APP_PATH) + " --headless --frames 2 --input /dev/zero 2>&1");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("larger than 4 MiB"), std::string::npos) << r.out;
}

TEST(SummaryTest, AFailedSummaryWriteExitsNonZeroWithAMessage) {
    // A folder of its own: the game locks its data folder, and other runs may be going at once.
    std::string dir = (std::filesystem::temp_directory_path() / "tr-summary-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string data = " --data-dir " + dir;
    // /dev/full opens normally but fails each write with the error for a full disk. Buffered
    // output may report this only when it is flushed or closed, so the game has to check that step
    // too.
    Outcome r =
        Shell(std::string(TR_APP_PATH) + " --headless --frames 2 --summary /dev/full" + data + " 2>&1");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("cannot write the summary to '/dev/full'"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("No space left"), std::string::npos) << r.out;
    // Standard output on a full disk too.
    r = Shell(std::string(TR_APP_PATH) + " --headless --frames 2 --summary -" + data + " 2>&1 >/dev/full");
    // The order of the redirections matters: 2>&1 first points standard error at the captured
    // pipe, and only then does standard output move to /dev/full, so the message can still be
    // read.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("cannot write the summary to 'standard output'"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

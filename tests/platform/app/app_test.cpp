/*
 * Checks the game's command line, its input scripts and whole runs of the program. The option and
 * script tests call the parsers directly, while the run tests start the built game through a shell
 * and judge it by exit code, printed text and the JSON summary. Those runs work in a temporary
 * folder named after the test process, which holds the data folder and any script file, and remove
 * it at the end. A headless run advances 1/60 s per frame, so the tests can work out the expected
 * time from a frame count or a script.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/InputScript.hpp"
#include "platform/app/Options.hpp"
#include "tests/support/RunCommand.hpp"

namespace fs = std::filesystem;

namespace {
using Result = test::CommandResult;

// Joins standard error to the captured output, so r.out holds error messages as well as the
// summary. The shell splits args at spaces, so a path put into it must not contain one.
Result RunApp(const std::string& args) {
    return test::RunCommand(std::string(TR_APP_PATH) + " " + args + " 2>&1");
}

// The process id keeps test programs running at the same time apart. Removing the folder first
// clears what an earlier process with the same id may have left.
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tr-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
}  // namespace

TEST(OptionsTest, GoodAndBadCommandLines) {
    std::string err;
    auto o = app::ParseOptions({"--headless", "--frames", "10", "--seed", "-3", "--scene", "2"}, &err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 10);
    EXPECT_EQ(*o->seed, -3);
    EXPECT_EQ(o->scene, "2");
    struct Case {
        std::vector<std::string> args;
        // Only a part of the error text, so the wording around it may change without breaking the
        // case.
        const char* message;
    } bad[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--frames"}, "--frames needs"},
        {{"--frames", "0"}, "--frames needs"},
        {{"--frames", "12x"}, "--frames needs"},
        {{"--seconds", "-1"}, "--seconds needs"},
        {{"--seconds", "nan"}, "--seconds needs"},
        {{"--seed", "99999999999"}, "--seed needs"},
        {{"--headless", "--screenshot", "a.png"}, "needs a window"},
        {{"--size", "10x10"}, "--size needs"},
    };
    // err is emptied before each parse, so a message left by the previous case cannot satisfy this
    // one.
    for (auto& c : bad) {
        err.clear();
        EXPECT_FALSE(app::ParseOptions(c.args, &err));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(InputScriptTest, ParsesEveryEventAndNamesTheBadLine) {
    std::string err;
    auto ev = app::ParseInputScript(
        "# drive\n0.5 key down Left Shift\n0 key down Up\n1 axis Horizontal -0.5\n2 tilt 0.25\n3 click "
        "RestartButton\n"
        "\n4 quit # done\n",
        &err);
    ASSERT_TRUE(ev) << err;
    // Eight script lines give six events: the comment line and the blank line count for nothing,
    // and the text after # on the quit line is dropped.
    ASSERT_EQ(ev->size(), 6u);
    EXPECT_EQ((*ev)[0].name, "Up");  // sorted by time
    EXPECT_EQ((*ev)[1].name, "Left Shift");
    EXPECT_EQ((*ev)[2].kind, app::ScriptEvent::Kind::Axis);
    EXPECT_FLOAT_EQ((*ev)[2].value, -0.5f);
    EXPECT_EQ((*ev)[4].name, "RestartButton");
    EXPECT_EQ((*ev)[5].kind, app::ScriptEvent::Kind::Quit);
    const char* bad[] = {"x key down Up", "1 key sideways Up", "1 key down", "1 tilt 2",
                         "1 jump",        "1 axis Horizontal", "-1 quit",    "1 quit now"};
    for (const char* b : bad) {
        // A valid first line puts the bad one second, so the reported number must come from
        // counting lines. The rfind from position 0 makes the message start with it.
        std::string text = std::string("0 quit\n") + b + "\n";
        EXPECT_FALSE(app::ParseInputScript(text, &err)) << b;
        EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    }
}

TEST(AppRunTest, HeadlessRunWritesSummary) {
    fs::path dir = TempDir("headless");
    fs::path summary = dir / "summary.json";
    Result r = RunApp("--headless --frames 30 --data-dir " + (dir / "data").string() + " --summary " +
                      summary.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(summary);
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["frames"], 30);
    // 30 frames at 1/60 s each make 0.5 s of game time.
    EXPECT_NEAR(j["seconds"].get<double>(), 0.5, 1e-3);
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3"));
    fs::remove_all(dir);
}

TEST(AppRunTest, CommandLineErrorsExitWithCodeTwo) {
    fs::path dir = TempDir("errors");
    std::ofstream(dir / "bad.txt") << "0 key down Up\n1 honk\n";
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--bogus", "unknown option"},
        {"--headless --scene NoSuchScene", "unknown scene 'NoSuchScene'; the scenes are:"},
        {"--headless --input " + (dir / "bad.txt").string(), "line 2: unknown event 'honk'"},
        {"--headless --input " + (dir / "missing.txt").string(), "cannot read the input script"},
    };
    for (auto& c : cases) {
        Result r = RunApp(c.args + " --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    fs::remove_all(dir);
}

TEST(AppRunTest, ScriptQuitEndsTheRun) {
    fs::path dir = TempDir("quit");
    std::ofstream(dir / "quit.txt") << "0.25 quit\n";
    Result r = RunApp("--headless --seconds 100 --summary - --data-dir " + (dir / "data").string() +
                      " --input " + (dir / "quit.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    // The summary shares the captured output with whatever else the game prints, so parsing starts
    // at the first brace.
    auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    // The tolerance of 0.02 s is a little more than one frame of about 0.0167 s, so the run may
    // end one frame to either side of the scripted time. The 100 s limit is far enough off that
    // only the script can explain the result.
    EXPECT_NEAR(j["seconds"].get<double>(), 0.25, 0.02);
    fs::remove_all(dir);
}

TEST(AppRunTest, WindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path dir = TempDir("window");
    // The system's GL driver is unloaded before exit, so its allocations show up as leaks we cannot fix.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                      std::string(TR_APP_PATH) + " --frames 5 --summary - --data-dir " +
                      (dir / "data").string() + " 2>&1";
    const Result r = test::RunCommand(cmd);
    ASSERT_NE(r.code, -1) << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"frames\": 5"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

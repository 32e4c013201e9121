// A shipped asset that is missing or broken stops the start: exit code 1 and a message naming the
// file and the field, before the data folder is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/RunCommand.hpp"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as text. A file that cannot be opened gives an empty string, which Edit
// then reports as text not found.
std::string ReadText(const fs::path& f) {
    std::ifstream in(f);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the first `from` in the file with `to`; false when it is not there.
bool Edit(const fs::path& f, const std::string& from, const std::string& to) {
    std::string text = ReadText(f);
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    // The temporary stream is flushed and closed at the end of this statement, so the game started
    // afterwards sees the complete edited file.
    std::ofstream(f, std::ios::trunc) << text;
    return true;
}

// Runs three headless frames against the given assets folder, passed through the environment. The
// timeout ends a game that hangs and then gives exit code 124, which matches neither the 0 nor the
// 1 the tests expect. The single quotes keep paths with spaces in one piece.
test::CommandResult RunWithAssets(const fs::path& assets, const fs::path& data) {
    return test::RunCommand("TRAFFIC_RACER_ASSETS='" + assets.string() + "' timeout 60 " + TR_APP_PATH +
                            " --headless --frames 3 --data-dir '" + data.string() + "' 2>&1");
}

}  // namespace

// Damages a private copy of the shipped assets in one way per case and expects the game to stop
// with exit code 1, naming the file's full path and the problem. A last run on the untouched
// assets shows that the refusals come from the damage and not from the way the game is started.
TEST(AppAssetCheckTest, AMissingOrBrokenShippedAssetStopsTheStartNamingFileAndField) {
    const fs::path root = fs::temp_directory_path() / ("tr-asset-check-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        // Returns whether it really changed something. False means the shipped file no longer
        // holds the expected text, and the case stops there instead of testing an undamaged copy.
        std::function<bool(const fs::path& assets)> breakIt;
        // The file the message must name, which need not be the one damaged: the unknown car is
        // written into Traffic/City.json, but the error is expected to name Levels.json.
        std::string file;
        std::string expect;
    };
    const std::vector<Case> cases = {
        {"settings missing", [](const fs::path& a) { return fs::remove(a / "KL_KorvelProperties.json"); },
         "KL_KorvelProperties.json", "missing"},
        {"car catalogue missing", [](const fs::path& a) { return fs::remove(a / "KL_PlayerCars.json"); },
         "KL_PlayerCars.json", "missing"},
        {"wheel catalogue missing", [](const fs::path& a) { return fs::remove(a / "KL_Wheels.json"); },
         "KL_Wheels.json", "missing"},
        {"sound definitions missing", [](const fs::path& a) { return fs::remove(a / "sounds.json"); },
         "sounds.json", "missing"},
        {"one bad traffic reference in the level table",
         [](const fs::path& a) {
             return Edit(a / "Levels.json", "\"TrafficInfo\": \"Traffic/Tutorial\"",
                         "\"TrafficInfo\": \"Traffic/Nope\"");
         },
         "Levels.json", "field 'tutorialLevel.TrafficInfo': cannot use asset 'Traffic/Nope': missing"},
        {"a traffic reference out of the assets folder",
         [](const fs::path& a) {
             // The reference climbs out of the assets folder with parent steps. The expected text
             // stops after the quoted path, so the reason that follows it is left open.
             return Edit(a / "Levels.json", "\"TrafficInfo\": \"Traffic/Tutorial\"",
                         "\"TrafficInfo\": \"../../../etc/passwd\"");
         },
         "Levels.json", "field 'tutorialLevel.TrafficInfo': cannot use asset '../../../etc/passwd'"},
        {"a level table left empty",
         [](const fs::path& a) {
             // Still valid JSON with the right key, so the refusal must come from checking the
             // content, not from a parse error.
             std::ofstream(a / "Levels.json", std::ios::trunc) << R"({"OrderedLevels": []})";
             return true;
         },
         "Levels.json", "OrderedLevels is empty"},
        {"a number beyond any double",
         [](const fs::path& a) {
             // The largest double is about 1.8e308, so 1e400 is well-formed JSON that no double
             // can hold.
             return Edit(a / "KL_KorvelProperties.json", "\"_totalDistanceMoneyMP\": 360",
                         "\"_totalDistanceMoneyMP\": 1e400");
         },
         "KL_KorvelProperties.json", "field '_totalDistanceMoneyMP'"},
        {"a traffic car that does not exist",
         [](const fs::path& a) { return Edit(a / "Traffic" / "City.json", "\"Taxi\"", "\"Hovercraft\""); },
         "Levels.json", "no traffic car named 'Hovercraft'"},
        {"a negative wheel price",
         [](const fs::path& a) { return Edit(a / "KL_Wheels.json", "\"price\": 2500", "\"price\": -2500"); },
         "KL_Wheels.json", "field 'wheels[1].price': -2500 is negative"},
        {"a negative car price",
         [](const fs::path& a) {
             // Edit changes only the first match. The index in the expected message counts from
             // zero, so cars[1] is the second car in the list.
             return Edit(a / "KL_PlayerCars.json", "\"price\": 7000", "\"price\": -7000");
         },
         "KL_PlayerCars.json", "field 'cars[1].price': -7000 is negative"},
        {"a car catalogue without cars",
         [](const fs::path& a) {
             std::ofstream(a / "KL_PlayerCars.json", std::ios::trunc) << R"({"cars": []})";
             return true;
         },
         "KL_PlayerCars.json", "needs at least 14 cars"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder and a fresh copy, so damage does not add up. It
        // also means that a prefs.sqlite3 found after the run can only come from this run.
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path assets = root / "assets";
        fs::copy(TR_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
        ASSERT_TRUE(c.breakIt(assets)) << "the shipped asset changed; update the case";
        const test::CommandResult r = RunWithAssets(assets, root / "data");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find((assets / c.file).string()), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(root / "data" / "prefs.sqlite3")) << "the data folder was opened";
    }
    // The shipped assets as they are start fine.
    fs::remove_all(root);
    fs::create_directories(root);
    const test::CommandResult r = RunWithAssets(TR_SOURCE_DIR "/assets", root / "data");
    EXPECT_EQ(r.code, 0) << r.out;
    fs::remove_all(root);
}

// Opening a named pipe for reading normally blocks until a writer appears, so a game that simply
// opened the file would hang until the timeout. The test expects a prompt exit code 1 and a
// message saying what the file is.
TEST(AppAssetCheckTest, ANamedPipeInPlaceOfAnAssetOrTheStoreIsRefusedByName) {
    const fs::path root = fs::temp_directory_path() / ("tr-special-files-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        const char* dir;  // "assets" or "data"
        const char* file;
        // When true, the expected file name is a symbolic link and the pipe lies beside it under
        // another name, so a check that looks only at the link itself would not find the pipe.
        bool viaLink;
    } cases[] = {{"the wheel catalogue", "assets", "KL_Wheels.json", false},
                 {"a link to a pipe for the level table", "assets", "Levels.json", true},
                 {"the store", "data", "prefs.sqlite3", false},
                 {"the store's log", "data", "prefs.sqlite3-wal", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        // The data folder is made beforehand, because two of the cases put their pipe inside it
        // before the game starts.
        fs::create_directories(root / "data");
        const fs::path assets = root / "assets";
        fs::copy(TR_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
        const fs::path at = root / c.dir / c.file;
        // mkfifo fails if the name is taken, so the copied asset has to go first. In the data
        // cases there is nothing to remove, and remove just returns false.
        fs::remove(at);
        const fs::path pipe = c.viaLink ? root / c.dir / "pipe" : at;
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // A relative target is resolved from the folder holding the link, so this leads to the
        // pipe next to it.
        if (c.viaLink) fs::create_symlink("pipe", at);
        const test::CommandResult r = RunWithAssets(assets, root / "data");
        EXPECT_EQ(r.code, 1) << r.out;
        // With a link, the message must name the path the game was asked to use, not the pipe
        // behind it.
        EXPECT_NE(r.out.find(at.string()), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("a named pipe, not a regular file"), std::string::npos) << r.out;
    }
    fs::remove_all(root);
}

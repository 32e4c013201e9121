// The daily reward across two runs of the game a day apart, the second one moved by the clock
// offset and driven by an input script, as a player's scripted session would be.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/support/RunCommand.hpp"

namespace fs = std::filesystem;

namespace {

using GameRun = test::CommandResult;

// The variable assignment stands before the command, so the shell sets it for that one run only.
// Stderr is folded into the output because the last check looks for an error message in it.
GameRun Game(const std::string& env, const std::string& args) {
    return test::RunCommand(env + " " + TR_APP_PATH + " --headless " + args + " 2>&1");
}

TEST(ScriptedRun, ADayLaterTheMenuOpensOnTheDailyRewardAndAClickClaimsIt) {
    // The process id keeps test processes running at once out of each other's saves.
    const fs::path dir = fs::temp_directory_path() / ("tr-offers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = " --data-dir " + (dir / "data").string();
    {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the game reads it.
        std::ofstream(dir / "claim.txt") << "# claim the reward, then try again\n"
                                            "0.5 click DailyClaimButton\n"
                                            "1.0 click DailyClaimButton\n";
    }

    // Both runs share one data directory, so the second starts from what the first saved.
    GameRun first = Game("TRAFFIC_RACER_CLOCK_OFFSET=0", "--scene 1 --frames 30" + data);
    ASSERT_EQ(first.code, 0) << first.out;
    GameRun nextDay = Game("TRAFFIC_RACER_CLOCK_OFFSET=1d",
                           "--scene 1 --seconds 2 --input " + (dir / "claim.txt").string() + data);
    EXPECT_EQ(nextDay.code, 0) << nextDay.out;

    std::string error;
    ASSERT_TRUE(prefs::PlayerPrefs::Open(dir / "data", &error)) << error;
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("price_index", -1), 1);
    // Two clicks but one reward: a second payout would give 20200 instead of 10200.
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("Currency", 0), 200 + 10000);
    prefs::PlayerPrefs::Close();

    GameRun bad = Game("TRAFFIC_RACER_CLOCK_OFFSET=tomorrow", "--frames 1" + data);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("TRAFFIC_RACER_CLOCK_OFFSET"), std::string::npos) << bad.out;
    fs::remove_all(dir);
}

}  // namespace

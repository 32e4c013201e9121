// A player action is saved whole or not at all. Each action runs in the real game over a disk
// that fails on cue: killed at every write and sync the action makes (in a child process, as a
// crash or a kill would end the game), and failing at each of them with a full disk or an I/O
// error. Afterwards the store opens in place, and holds either everything before the press or
// everything after it; a failed save shows the player nothing of the action, says so once, and
// the next press saves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/data/KL_API.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Time.hpp"
#include "game/garage/KL_VehicleUpgrade_Engine.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UI.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"
#include "tests/support/ContentFixture.hpp"
#include "tests/support/FaultyDisk.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Runtime;
using prefs::PlayerPrefs;
using testsupport::FaultyDisk;

constexpr int kCoinCar = 4;  // 15000 coins

KL_MainMenuHandler* Menu() {
    engine::SceneManager::LoadScene("Main Menu");
    Runtime::RunFrames(2);
    return KL_MainMenuHandler::Instance();
}

bool Click(const char* name) {
    return ui::UI::ClickObject(name);
}

bool Up(const char* name) {
    return Runtime::Find(name) != nullptr;
}

// The coins label, as the next frame shows it.
std::string Coins() {
    Runtime::RunFrames(1);
    auto* m = KL_MainMenuHandler::Instance();
    return m && m->currency ? m->currency->text : std::string("-");
}

struct Action {
    const char* name;
    // Stores what the player has before the game starts.
    std::function<void()> prepare;
    // Brings the game to the moment before the press.
    std::function<void()> start;
    std::function<void()> press;
    // What the player sees of the action's result.
    std::function<std::string()> shown;
    // Whether the player can press again right after a failed save.
    bool againInTheSameGame = true;
};

const Action kActions[] = {
    {"buy a car", [] { PlayerPrefs::SetInt("Currency", 100000); },
     [] { Menu()->SetCurrentCarIndex(kCoinCar); }, [] { Click("BuyCarButton"); },
     [] { return Coins() + (Up("BuyCarButton") ? " buy" : "") + (Up("RaceButton") ? " race" : ""); }},
    {"buy a paint", [] { PlayerPrefs::SetInt("Currency", 100000); },
     [] {
         Menu();
         Click("GarageButton");
         Click("ModsPaintButton");
     },
     [] { Click("PaintRedBuyButton"); },
     [] { return Coins() + (Up("PaintRedBuyButton") ? " for sale" : " bought"); }},
    {"upgrade the engine", [] { PlayerPrefs::SetInt("Currency", 100000); },
     [] {
         Menu();
         Click("GarageButton");
     },
     [] { Click("UpgradeEngineButton"); },
     [] {
         auto* e = engine::FindObjectOfType<KL_VehicleUpgrade_Engine>();
         return Coins() + " level " + std::to_string(e ? e->engineLevel() : -1);
     }},
    {"claim the daily reward",
     [] {
         PlayerPrefs::SetInt("price_index", 0);
         KL_Time::Instance()->SetTimeSignature("daily_reward");
     },
     [] {
         KL_Time::SetClockOffset(KL_Time::kTicksPerDay);
         Menu();
     },
     [] { Click("DailyClaimButton"); }, [] { return Coins(); }, false},
    {"start a race", [] {},
     [] {
         Menu();
         Click("RaceButton");
     },
     [] { Click("LevelRaceButton"); },
     [] {
         Runtime::RunFrames(12);
         return engine::SceneManager::activeName() + (Up("Loading Screen") ? " loading" : "");
     }},
    {"rent a stronger car for a weak car's race", [] { PlayerPrefs::SetInt(KL_LevelDef::LEVEL_INDEX, 5); },
     [] {
         // Videos play at once: the reward and the race start it leads to are one action.
         KL_KorvelProperties::Instance()->_freeAds = true;
         Menu();
         Click("RaceButton");
         Click("LevelRaceButton");
     },
     [] { Click("UnderpoweredRentButton"); },
     [] {
         Runtime::RunFrames(12);
         return engine::SceneManager::activeName() + (Up("Underpowered") ? " offers" : "");
     }},
    {"win a race", [] {},
     [] {
         engine::SceneManager::LoadScene("Race Day");
         Runtime::RunFrames(3);
     },
     [] {
         auto* gph = KL_GamePlayHandler::Instance();
         auto* p = gph ? gph->player.Get() : nullptr;
         if (!p) return;
         p->distance = 1.5f;
         p->nearMisses = 4;
         p->Win();
     },
     [] {
         return std::to_string(KL_API::GetCurrency()) + " level " +
                std::to_string(KL_LevelDef::GetCurrentLevelIndex());
     },
     false},
};

void PrintTo(const Action& a, std::ostream* os) {
    *os << a.name;
}

class ProgressSavedWhole : public testsupport::ContentFixture<::testing::TestWithParam<Action>> {
  protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        file = dir.path() / prefs::Store::kFileName;
        // Past the tutorial and every unlock popup: the menu opens on car selection.
        Open();
        PlayerPrefs::SetInt("is.tutorial.level", 1);
        PlayerPrefs::SetInt("unlock_level_handled", 99);
        GetParam().prepare();
        PlayerPrefs::Close();
        before = prefs::test::ReadAll(file);
    }
    void TearDown() override {
        if (auto* props = KL_KorvelProperties::Instance()) props->_freeAds = false;
        PlayerPrefs::Close();
        KL_Time::SetClockOffset(0);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        ContentFixture::TearDown();
    }
    void Open() {
        std::string error;
        ASSERT_TRUE(PlayerPrefs::Open(dir.path(), &error)) << error;
    }
    // The store as it was before the game started, and a fresh game up to the press.
    void Start() {
        PlayerPrefs::Close();
        Runtime::Reset();
        KL_LevelDef::Unload();
        input::Input::ResetState();
        vehicle::Vehicles::Reset();
        for (const char* side : {"-wal", "-shm"}) fs::remove(file.string() + side);
        prefs::test::WriteAll(file, before);
        // The same draws every time: the menu draws the first race scene.
        engine::Random::InitState(7);
        Open();
        GetParam().start();
    }
    // Every row but the time stamps, which say when the game ran.
    std::vector<std::string> Rows() {
        return prefs::test::RawQuery(file,
                                     "SELECT key || ' ' || type || ' ' || quote(value) FROM prefs "
                                     "WHERE key NOT LIKE '%time' ORDER BY key");
    }
    // Reopened as the next start would: in place, nothing moved aside.
    std::vector<std::string> Reopened() {
        PlayerPrefs::Close();
        Open();
        EXPECT_TRUE(prefs::test::FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
        auto rows = Rows();
        PlayerPrefs::Close();
        return rows;
    }

    prefs::test::TempDir dir;
    fs::path file;
    std::string before;
    FaultyDisk disk;
};

TEST_P(ProgressSavedWhole, AKillAtAnyWriteOrSyncLeavesTheActionWholeOrUndone) {
    // The action once, counting its writes and syncs.
    Start();
    const auto rowsBefore = Rows();
    disk.Arm(FaultyDisk::Fault::None, 0);
    GetParam().press();
    const int points = disk.Count();
    disk.Disarm();
    const auto rowsAfter = Reopened();
    ASSERT_NE(rowsBefore, rowsAfter) << "the press saved nothing";
    ASSERT_GT(points, 0);
    std::cout << GetParam().name << ": " << points << " kill points\n";

    for (int at = 1; at <= points; ++at) {
        SCOPED_TRACE("killed at " + std::to_string(at) + " of " + std::to_string(points));
        Runtime::Reset();
        std::cout.flush();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Only the game and the disk in here, then _exit: no test framework after fork.
            Start();
            disk.Arm(FaultyDisk::Fault::Kill, at);
            GetParam().press();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        ASSERT_EQ(WEXITSTATUS(status), FaultyDisk::kKilledStatus) << "the child was not killed at the point";
        const auto rows = Reopened();
        EXPECT_TRUE(rows == rowsBefore || rows == rowsAfter) << "half saved:\n"
                                                             << testing::PrintToString(rows);
    }
}

TEST_P(ProgressSavedWhole, AFailedSaveUndoesTheActionTellsThePlayerOnceAndTheNextPressSaves) {
    Start();
    const auto rowsBefore = Rows();
    const std::string shownBefore = GetParam().shown();
    Start();
    disk.Arm(FaultyDisk::Fault::None, 0);
    GetParam().press();
    const int points = disk.Count();
    disk.Disarm();
    const std::string shownAfter = GetParam().shown();
    const auto rowsAfter = Reopened();
    ASSERT_NE(shownBefore, shownAfter) << "the press shows nothing";
    std::cout << GetParam().name << ": " << points << " failure points, each a full disk and an I/O error\n";

    for (auto fault : {FaultyDisk::Fault::Full, FaultyDisk::Fault::IoError}) {
        for (int at = 1; at <= points; ++at) {
            const bool full = fault == FaultyDisk::Fault::Full;
            SCOPED_TRACE(std::string(full ? "full" : "I/O error") + " at " + std::to_string(at) + " of " +
                         std::to_string(points));
            Start();
            std::vector<std::string> told;
            auto listening =
                prefs::Transaction::OnFailed.Listen([&](const std::string& why) { told.push_back(why); });
            disk.Arm(fault, at);
            GetParam().press();
            disk.Disarm();
            EXPECT_EQ(told, (std::vector<std::string>{full ? "the disk is full"
                                                           : "the disk could not be written"}));
            EXPECT_EQ(Rows(), rowsBefore);
            EXPECT_EQ(GetParam().shown(), shownBefore);
            EXPECT_TRUE(Up("SaveFailedPopup"));
            // The game goes on, and the next press saves. A claim closes its panel and a race is
            // won once: those wait for the next start.
            if (!GetParam().againInTheSameGame) Start();
            GetParam().press();
            EXPECT_EQ(told.size(), 1u);
            EXPECT_EQ(GetParam().shown(), shownAfter);
            EXPECT_EQ(Reopened(), rowsAfter);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ProgressSavedWhole, ::testing::ValuesIn(kActions), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

}  // namespace

// A player action's writes reach the disk in one commit or not at all; a commit that fails rolls
// the action back and says why, and the next action saves again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"
#include "tests/support/FaultyDisk.hpp"

namespace prefs {
namespace {

using testsupport::FaultyDisk;

class PrefsTransaction : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(PlayerPrefs::Open(dir.path(), &error)) << error;
        failed = Transaction::OnFailed.Listen([this](const std::string& why) { reasons.push_back(why); });
    }
    void TearDown() override { PlayerPrefs::Close(); }
    // What another connection, as after a restart, finds under key ("" when nothing).
    std::vector<std::string> OnDisk(const std::string& key) {
        return test::RawQuery(dir.path() / Store::kFileName,
                              ("SELECT value FROM prefs WHERE key = '" + key + "'").c_str());
    }

    test::TempDir dir;
    FaultyDisk disk;
    engine::Subscription failed;
    std::vector<std::string> reasons;
};

TEST_F(PrefsTransaction, AnActionsWritesReachTheDiskTogetherInOneCommit) {
    PlayerPrefs::SetInt("Currency", 500);
    disk.Arm(FaultyDisk::Fault::None, 0);
    {
        Transaction action;
        PlayerPrefs::SetInt("Currency", PlayerPrefs::GetInt("Currency") - 300);
        // Reads inside the action see its own writes; nobody else sees them yet.
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 200);
        EXPECT_EQ(OnDisk("Currency"), std::vector<std::string>{"500"});
        {
            Transaction inner;  // joins the action
            PlayerPrefs::SetInt("CarOwned", 1);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(OnDisk("CarOwned").empty());
        EXPECT_EQ(disk.Count(), 0) << "nothing is written before the action ends";
    }
    EXPECT_EQ(OnDisk("Currency"), std::vector<std::string>{"200"});
    EXPECT_EQ(OnDisk("CarOwned"), std::vector<std::string>{"1"});
    // One commit: its log frames, then a single sync.
    const int afterAction = disk.Count();
    EXPECT_GT(afterAction, 0);
    // Outside an action every set is its own commit, as before.
    disk.Arm(FaultyDisk::Fault::None, 0);
    PlayerPrefs::SetInt("a", 1);
    const int one = disk.Count();
    PlayerPrefs::SetInt("b", 2);
    EXPECT_EQ(disk.Count(), 2 * one);
    EXPECT_TRUE(reasons.empty());
}

// Each way a commit can fail, at each of its writes and syncs.
struct FailCase {
    FaultyDisk::Fault fault;
    const char* reason;
};

class PrefsTransactionFails : public PrefsTransaction, public ::testing::WithParamInterface<FailCase> {};

TEST_P(PrefsTransactionFails, AtEveryWriteAndSyncTheActionIsUndoneAndTheNextOneSaves) {
    // How many writes and syncs the action's commit takes.
    auto action = [] {
        Transaction t;
        PlayerPrefs::SetInt("Currency", PlayerPrefs::GetInt("Currency", 200) - 100);
        PlayerPrefs::SetInt("CarOwned", 1);
        return t.Commit();
    };
    PlayerPrefs::SetInt("Currency", 1000);
    disk.Arm(FaultyDisk::Fault::None, 0);
    ASSERT_TRUE(action());
    const int points = disk.Count();
    ASSERT_GE(points, 2);
    for (int at = 1; at <= points; ++at) {
        SCOPED_TRACE("fault at " + std::to_string(at) + " of " + std::to_string(points));
        PlayerPrefs::SetInt("Currency", 1000);
        PlayerPrefs::DeleteKey("CarOwned");
        reasons.clear();
        int undone = 0, saved = 0;
        disk.Arm(GetParam().fault, at);
        {
            Transaction t;
            Transaction::OnUndo([&] { ++undone; });
            Transaction::OnSaved([&] { ++saved; });
            PlayerPrefs::SetInt("Currency", PlayerPrefs::GetInt("Currency") - 100);
            PlayerPrefs::SetInt("CarOwned", 1);
            EXPECT_FALSE(t.Commit());
        }
        disk.Disarm();
        EXPECT_EQ(undone, 1);
        EXPECT_EQ(saved, 0);
        ASSERT_EQ(reasons, std::vector<std::string>{GetParam().reason});
        // Rolled back here and now...
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1000);
        EXPECT_FALSE(PlayerPrefs::HasKey("CarOwned"));
        // ... and whole or not at all on the disk.
        const auto coins = OnDisk("Currency");
        const bool owned = !OnDisk("CarOwned").empty();
        EXPECT_EQ(coins, std::vector<std::string>{owned ? "900" : "1000"});
        // The next action tries again and saves.
        PlayerPrefs::SetInt("Currency", 1000);
        EXPECT_TRUE(action());
        EXPECT_EQ(OnDisk("Currency"), std::vector<std::string>{"900"});
        EXPECT_EQ(OnDisk("CarOwned"), std::vector<std::string>{"1"});
    }
    EXPECT_EQ(test::RawQuery(dir.path() / Store::kFileName, "PRAGMA integrity_check"),
              std::vector<std::string>{"ok"});
}

INSTANTIATE_TEST_SUITE_P(Faults, PrefsTransactionFails,
                         ::testing::Values(FailCase{FaultyDisk::Fault::Full, "the disk is full"},
                                           FailCase{FaultyDisk::Fault::IoError,
                                                    "the disk could not be written"}),
                         [](const auto& info) {
                             return info.param.fault == FaultyDisk::Fault::Full ? std::string("DiskFull")
                                                                                : std::string("IoError");
                         });

TEST_F(PrefsTransaction, AWriteThatFailsInsideAnActionStopsTheRestOfIt) {
    PlayerPrefs::SetInt("Currency", 1000);
    {
        Transaction t;
        PlayerPrefs::SetInt("Currency", 900);
        disk.Arm(FaultyDisk::Fault::Full, 1);
        // Too big for the page cache to hold, so this write already reaches the disk.
        EXPECT_FALSE(PlayerPrefs::SetString("Big", std::string(8u << 20, 'x')));
        disk.Disarm();
        // Once part of the action is lost, nothing more of it may be saved on its own.
        EXPECT_FALSE(PlayerPrefs::SetInt("CarOwned", 1));
        EXPECT_FALSE(t.Commit());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("CarOwned"));
    EXPECT_EQ(reasons, std::vector<std::string>{"the disk is full"});
}

TEST_F(PrefsTransaction, ValuesOfAnotherTypeAreNotThereForTypedReads) {
    PlayerPrefs::SetString("last.scene", "2");
    PlayerPrefs::SetInt("BodyColor", 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("last.scene"));
    EXPECT_FALSE(PlayerPrefs::HasInt("last.scene"));
    EXPECT_TRUE(PlayerPrefs::HasString("last.scene"));
    EXPECT_FALSE(PlayerPrefs::HasString("BodyColor"));
    EXPECT_TRUE(PlayerPrefs::HasInt("BodyColor"));
    EXPECT_FALSE(PlayerPrefs::HasInt("absent"));
}

}  // namespace
}  // namespace prefs

// Stored progress through KL_API against the real settings store in a scratch folder.
#include <climits>
#include <vector>

#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "tests/game/data/DataTestSupport.hpp"

using prefs::PlayerPrefs;

namespace {

class ApiTest : public datatest::DataTest {};

TEST_F(ApiTest, FreshInstallReadsTheDefaults) {
    // The starting balance of 200 is the base for the sums in the tests below: 205, 150, -300 and
    // 300.
    EXPECT_EQ(KL_API::GetCurrency(), 200);
    EXPECT_TRUE(KL_API::UnlockedVehicles().empty());
    EXPECT_FALSE(KL_API::OwnedVehicle(0));
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(0), 0);
    EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(0), 0);
    EXPECT_EQ(KL_API::GetHighScores(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(KL_API::GetExtraTimeCount(), 0);
    EXPECT_EQ(KL_API::GetNOSCount(), KL_Consts::NITROS_START);
    EXPECT_FALSE(KL_API::IsEndlessMode());
    EXPECT_FLOAT_EQ(KL_API::GetSoundVolume(), 1.0f);
    EXPECT_EQ(StoredRows(), 0) << "reading must not write";
}

TEST_F(ApiTest, KeyNamesAndTypesAreTheStoredOnes) {
    // Each write lands under the key other screens read directly.
    KL_API::AddCurrency(5);
    KL_API::UnlockVehice(0);
    KL_API::RentVehicle(0, 3);
    KL_API::WatchRvForVehicle(0);
    KL_API::AddExtraTime();
    KL_API::AddNOS(2);
    KL_API::SetEndlessMode(true);
    // The position decides the key: one-way, two-way, time attack, bomb.
    KL_API::SaveHighScores(std::vector<int>{11, 22, 33, 44});
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"Currency", 205},           {"HatchbackOwned", 1},   {"HatchbackRented", 3},
                 {"HatchbackRVS", 1},         {"extraTimeCount", 1},   {"nitros.count", 2},
                 {"is.level.mode", 1},        {"bestScoreOneWay", 11}, {"bestScoreTwoWay", 22},
                 {"bestScoreTimeAttack", 33}, {"bestScoreBomb", 44}};
    // The fallback -999 equals none of the expected values, so a missing key cannot pass as a
    // stored one.
    for (const auto& c : cases) EXPECT_EQ(PlayerPrefs::GetInt(c.key, -999), c.value) << c.key;
    EXPECT_EQ(KL_API::GetHighScores(), (std::array<int, 4>{11, 22, 33, 44}));
    PlayerPrefs::SetFloat("MasterVolume", 0.25f);
    EXPECT_FLOAT_EQ(KL_API::GetSoundVolume(), 0.25f);
    // The shared key names are pinned where the screens read them (the menu's "last.scene", the
    // loading scene's "is.tutorial.level" and "SelectedPlayerCarIndex").
}

TEST_F(ApiTest, ProgressSurvivesARestart) {
    KL_API::ConsumeCurrency(50);
    KL_API::UnlockVehice(3);
    KL_API::AddNOS(4);
    // Closing and reopening makes the values below come from the file: 200 - 50 leaves 150 coins.
    // No save call comes first, so closing must be enough to keep the writes.
    Restart();
    EXPECT_EQ(KL_API::GetCurrency(), 150);
    EXPECT_TRUE(KL_API::OwnedVehicle(3));
    EXPECT_EQ(KL_API::GetNOSCount(), 4);
}

// The balance has no floor at zero, unlike the rentals, nitro and extra time, whose use is refused
// when none are left. Here 200 - 500 gives -300, so a caller has to check the price first.
TEST_F(ApiTest, ConsumingMoreThanTheBalanceGoesNegative) {
    KL_API::ConsumeCurrency(500);
    EXPECT_EQ(KL_API::GetCurrency(), -300);
}

TEST_F(ApiTest, CoinsEventFiresAfterTheWriteAndOnlyForCoinChanges) {
    std::vector<int> seen;
    // The handler reads the balance inside the event, so the recorded numbers show whether the
    // write came first: 200 + 100 = 300, then 300 - 30 = 270. An event raised before the write
    // would record 200 and 300.
    auto token = KL_API::OnPlayerCoinsChanged.Subscribe([&] { seen.push_back(KL_API::GetCurrency()); });
    KL_API::AddCurrency(100);
    KL_API::ConsumeCurrency(30);
    KL_API::AddNOS(1);
    PlayerPrefs::SetInt("Currency", 1000000);  // the menu's test-money write raises nothing
    KL_API::OnPlayerCoinsChanged.Unsubscribe(token);
    EXPECT_EQ(seen, (std::vector<int>{300, 270}));
    KL_API::AddCurrency(1);  // no subscriber: still stored
    EXPECT_EQ(KL_API::GetCurrency(), 1000001);
}

// Sums are clamped to the int range at both ends, whichever sign the amount has. Consuming INT_MIN
// from 0 would give 2147483648, one more than INT_MAX, so it stops at INT_MAX. Using nitro at
// INT_MIN must leave the count as it is, since there is nothing to use.
TEST_F(ApiTest, CountersSaturateInsteadOfOverflowing) {
    struct Case {
        const char* what;
        const char* key;
        int start;
        std::function<void()> op;
        int expected;
    } cases[] = {
        {"add coins at the top", "Currency", INT_MAX - 5, [] { KL_API::AddCurrency(100); }, INT_MAX},
        {"add huge negative coins", "Currency", INT_MIN + 5, [] { KL_API::AddCurrency(-100); }, INT_MIN},
        {"consume at the bottom", "Currency", INT_MIN + 1, [] { KL_API::ConsumeCurrency(10); }, INT_MIN},
        {"consume INT_MIN", "Currency", 0, [] { KL_API::ConsumeCurrency(INT_MIN); }, INT_MAX},
        {"nitro at the top", "nitros.count", INT_MAX, [] { KL_API::AddNOS(2); }, INT_MAX},
        {"extra time at the top", "extraTimeCount", INT_MAX, [] { KL_API::AddExtraTime(); }, INT_MAX},
        {"rentals at the top", "HatchbackRented", INT_MAX - 1, [] { KL_API::RentVehicle(0, 3); }, INT_MAX},
        {"videos at the top", "HatchbackRVS", INT_MAX, [] { KL_API::WatchRvForVehicle(0); }, INT_MAX},
        {"use nitro at the bottom", "nitros.count", INT_MIN, [] { KL_API::UseNOS(); }, INT_MIN},
    };
    for (const auto& c : cases) {
        // The start value goes straight into the store, because reaching it through the API would
        // itself depend on the clamping.
        PlayerPrefs::SetInt(c.key, c.start);
        c.op();
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), c.expected) << c.what;
    }
}

TEST_F(ApiTest, OwnershipIsPresenceWhateverTheValue) {
    // Ownership is the presence of the key, so even a stored 0 counts as owned. Unlocking again
    // still writes 1.
    PlayerPrefs::SetInt("CompactOwned", 0);
    EXPECT_TRUE(KL_API::OwnedVehicle(1));
    KL_API::UnlockVehice(1);
    EXPECT_TRUE(KL_API::OwnedVehicle(1));
    EXPECT_EQ(PlayerPrefs::GetInt("CompactOwned", -1), 1);
    // Car 13 is unlocked before car 4, yet the list below comes back in index order.
    KL_API::UnlockVehice(13);
    KL_API::UnlockVehice(4);
    EXPECT_EQ(KL_API::UnlockedVehicles(), (std::vector<int>{1, 4, 13}));
    // Locking has to remove the key; writing 0 would leave the car owned.
    KL_API::LockVehice(1);
    EXPECT_FALSE(PlayerPrefs::HasKey("CompactOwned"));
    EXPECT_EQ(KL_API::UnlockedVehicles(), (std::vector<int>{4, 13}));
}

TEST_F(ApiTest, UsingCountersStopsAtZero) {
    KL_API::RentVehicle(2, 1);
    EXPECT_TRUE(KL_API::UseRentedVehicle(2));
    // The last rental leaves the key at 0 instead of removing it, and the refused second use must
    // not take it to -1.
    EXPECT_EQ(PlayerPrefs::GetInt("SedanRented", -1), 0);
    EXPECT_FALSE(KL_API::UseRentedVehicle(2));
    EXPECT_EQ(PlayerPrefs::GetInt("SedanRented", -1), 0);

    // The rental above already has a row, so the count is compared with this number and not with
    // zero.
    int rows = StoredRows();
    EXPECT_FALSE(KL_API::UseNOS());
    EXPECT_FALSE(KL_API::UseExtraTime());
    EXPECT_EQ(StoredRows(), rows) << "a failed use stores nothing";

    KL_API::AddNOS(3);
    KL_API::AddNOS(-1);  // a negative grant lowers the charges
    EXPECT_EQ(KL_API::GetNOSCount(), 2);
    EXPECT_TRUE(KL_API::UseNOS());
    EXPECT_EQ(KL_API::GetNOSCount(), 1);

    // A negative count is treated as empty but not repaired: the refused use leaves -2, and one
    // grant makes it -1, not 1.
    PlayerPrefs::SetInt("extraTimeCount", -2);
    EXPECT_FALSE(KL_API::UseExtraTime());
    EXPECT_EQ(KL_API::GetExtraTimeCount(), -2);
    KL_API::AddExtraTime();
    EXPECT_EQ(KL_API::GetExtraTimeCount(), -1);
}

TEST_F(ApiTest, EndlessFlagIsStoredBothWays) {
    // Switching the mode off stores a 0 and does not delete the key.
    KL_API::SetEndlessMode(false);
    EXPECT_TRUE(PlayerPrefs::HasKey("is.level.mode"));
    EXPECT_EQ(PlayerPrefs::GetInt("is.level.mode", -1), 0);
    EXPECT_FALSE(KL_API::IsEndlessMode());
    // A stored 7 reads as endless too, so the reader does not compare with exactly 1.
    PlayerPrefs::SetInt("is.level.mode", 7);
    EXPECT_TRUE(KL_API::IsEndlessMode());
}

TEST_F(ApiTest, ShortScoreArraysStoreNothing) {
    // Four scores are needed. With three the whole write is refused, so index 2 still reads 0
    // although a 3 was passed for it.
    KL_API::SaveHighScores(std::vector<int>{1, 2, 3});
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_EQ(KL_API::GetHighScores()[2], 0);
}

TEST_F(ApiTest, IndicesOutsideTheCatalogueReadEmptyAndWriteNothing) {
    // The 18 is outside only while the shipped catalogue holds at most 18 cars; a longer one needs
    // a larger number here. The two int limits would expose arithmetic done on the index before
    // its range check.
    for (int index : {-1, 18, 1000, INT_MIN, INT_MAX}) {
        KL_API::UnlockVehice(index);
        KL_API::RentVehicle(index, 2);
        KL_API::WatchRvForVehicle(index);
        KL_API::LockVehice(index);
        EXPECT_FALSE(KL_API::UseRentedVehicle(index)) << index;
        EXPECT_FALSE(KL_API::OwnedVehicle(index)) << index;
        EXPECT_EQ(KL_API::GetAvailableRentsVehicle(index), 0) << index;
        EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(index), 0) << index;
    }
    EXPECT_EQ(StoredRows(), 0);
}

// Saved state is keyed by template name, not by index, so records 0 and 2 are one car to the
// store. Unlocking 0 makes 2 owned, renting 2 gives 0 its rentals, and one video watched on each
// adds up to 2.
TEST_F(ApiTest, RecordsSharingATemplateShareTheirState) {
    auto assets = UseScratchAssets();
    datatest::WriteFile(assets / "KL_PlayerCars.json",
                        R"({"cars": [{"playerCar": "Twin"}, {"playerCar": "Solo"}, {"playerCar": "Twin"}]})");
    KL_API::UnlockVehice(0);
    KL_API::RentVehicle(2, 2);
    KL_API::WatchRvForVehicle(0);
    KL_API::WatchRvForVehicle(2);
    EXPECT_TRUE(KL_API::OwnedVehicle(2));
    EXPECT_FALSE(KL_API::OwnedVehicle(1));
    EXPECT_EQ(KL_API::GetAvailableRentsVehicle(0), 2);
    EXPECT_EQ(KL_API::GetWatchedRvsForVehicle(0), 2);
    EXPECT_EQ(KL_API::UnlockedVehicles(), (std::vector<int>{0, 2}));
}

}  // namespace

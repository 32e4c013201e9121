// The five-day daily reward: the streak by calendar day, the tiles and the one claim per opening.
#include <string>

#include "platform/ui/Image.hpp"
#include "tests/game/offers/OffersFixture.hpp"

namespace offerstest {
namespace {

const std::string kStamp = "daily_reward_time";

class DailyTest : public OffersTest {
  protected:
    void SetUp() override {
        OffersTest::SetUp();
        // Past every unlock popup, so the menu opens on car selection or the daily reward.
        PlayerPrefs::SetInt("unlock_level_handled", 99);
        StartMenu();
    }
    static int PriceIndex() { return PlayerPrefs::GetInt("price_index", -99); }
    // Opens the panel, claims, and closes it again; returns the coins the claim paid.
    int ClaimToday() {
        const int before = KL_API::GetCurrency();
        Open(panels.dailyReward);
        Daily()->claim();
        Close(panels.dailyReward);
        return KL_API::GetCurrency() - before;
    }
    // A tile's state as the panel shows it: 'c' claimed, 'o' on offer, 'l' locked.
    char Tile(int i) {
        engine::GameObject* tile = Daily()->items[i].Get();
        auto& t = tile->transform();
        const bool container = t.Find("Container Claim")->gameObject()->activeSelf();
        const bool lock = t.Find("Container Claim/Icon Lock")->gameObject()->activeSelf();
        const bool claimed = t.Find("Container Claim/Icon Claimed")->gameObject()->activeSelf();
        const bool marked = tile->GetComponent<ui::Image>()->overrideSprite.has_value();
        if (container && claimed && !lock && !marked) return 'c';
        if (!container && !claimed && !lock && marked) return 'o';
        if (container && lock && !claimed && !marked) return 'l';
        return '?';
    }
    std::string Tiles() {
        std::string s;
        for (int i = 0; i < static_cast<int>(Daily()->items.size()); ++i) s += Tile(i);
        return s;
    }
};

TEST_F(DailyTest, TheNextDaysMenuOpensOnTheRewardAndItsButtonClaimsIt) {
    NextDay();
    StartMenu();
    ASSERT_EQ(OpenPanel(), "daily");
    EXPECT_EQ(Daily()->currentIdx, 1);
    EXPECT_EQ(Tiles(), "collll");
    const int before = KL_API::GetCurrency();
    ASSERT_TRUE(Click("DailyClaimButton"));
    EXPECT_EQ(KL_API::GetCurrency(), before + 10000);
    EXPECT_EQ(OpenPanel(), "cars");
    // Leaving it for later keeps it waiting for the rest of the day.
    NextDay();
    StartMenu();
    ASSERT_EQ(OpenPanel(), "daily");
    ASSERT_TRUE(Click("DailyCloseButton"));
    EXPECT_EQ(OpenPanel(), "cars");
    StartMenu();
    EXPECT_EQ(OpenPanel(), "daily");
    EXPECT_EQ(Daily()->currentIdx, 2);
}

TEST_F(DailyTest, FiveConsecutiveDaysPayCoinsThenTheCarAndEndTheFeature) {
    const int start = KL_API::GetCurrency();
    // The first menu start only stamped the streak's start; later the same day nothing waits.
    EXPECT_EQ(OpenPanel(), "cars");
    EXPECT_EQ(PlayerPrefs::GetString(kStamp, ""), std::to_string(now));
    EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(PriceIndex(), 0);
    now += 11 * 3600 * KL_Time::kTicksPerSecond;  // 23:00
    EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());

    const int paid[] = {10000, 15000, 20000, 25000, 0};
    for (int day = 1; day <= 5; ++day) {
        NextDay();
        ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim()) << "day " << day;
        EXPECT_EQ(ClaimToday(), paid[day - 1]) << "day " << day;
        EXPECT_EQ(PriceIndex(), day);
        // Another menu start on the day of a claim offers nothing.
        EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());
    }
    EXPECT_EQ(KL_API::GetCurrency(), start + 70000);
    EXPECT_TRUE(KL_API::OwnedVehicle(6));
    EXPECT_TRUE(PlayerPrefs::HasKey("completed_feature"));
    // Over for good, whatever the clock says.
    for (int64_t shift : {int64_t{1}, int64_t{2}, int64_t{-3}, int64_t{400}}) {
        now += shift * KL_Time::kTicksPerDay;
        EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());
    }
    EXPECT_EQ(PriceIndex(), 5);
}

TEST_F(DailyTest, ASkippedDayOrAClockSetBackRestartsTheStreak) {
    NextDay();
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(ClaimToday(), 10000);
    NextDay();
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(ClaimToday(), 15000);
    // No visit the next day; two days after the claim nothing waits and the streak is back at 0.
    NextDay();
    NextDay();
    EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(PriceIndex(), 0);
    NextDay();
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(ClaimToday(), 10000);

    // The clock set back before the last stamp's day: restarted, stamped at the new "today".
    now -= 3 * KL_Time::kTicksPerDay;
    EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(PriceIndex(), 0);
    NextDay();
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(ClaimToday(), 10000);
}

TEST_F(DailyTest, TwoMinutesAcrossMidnightAreTheNextDayAlsoAtAMonthsEnd) {
    SetNow(2027, 1, 30, 12, 0);
    KL_UIDaily::CalcWaitingForClaim();
    SetNow(2027, 1, 31, 23, 59);
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(ClaimToday(), 10000);
    SetNow(2027, 2, 1, 0, 1);
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    Open(panels.dailyReward);
    EXPECT_EQ(Daily()->currentIdx, 2);
}

TEST_F(DailyTest, TheOfferShownBeforeMidnightIsPaidWhenClaimedAfterIt) {
    SetNow(2027, 3, 12, 12, 0);
    PlayerPrefs::SetString(kStamp, std::to_string(now));
    PlayerPrefs::SetInt("price_index", 2);
    now += KL_Time::kTicksPerDay + 12 * 3600 * KL_Time::kTicksPerSecond - 2 * KL_Time::kTicksPerSecond;
    StartMenu();  // 2027-03-13 23:59:58
    ASSERT_EQ(OpenPanel(), "daily");
    EXPECT_EQ(Daily()->currentIdx, 3);
    now += 3 * KL_Time::kTicksPerSecond;  // 00:00:01 the next day
    const int before = KL_API::GetCurrency();
    ASSERT_TRUE(Click("DailyClaimButton"));
    EXPECT_EQ(KL_API::GetCurrency(), before + 20000);
    EXPECT_EQ(PriceIndex(), 3);
    // The streak goes on: nothing more that day, day 4 the day after.
    StartMenu();
    EXPECT_EQ(OpenPanel(), "cars");
    NextDay();
    StartMenu();
    ASSERT_EQ(OpenPanel(), "daily");
    EXPECT_EQ(Daily()->currentIdx, 4);
}

TEST_F(DailyTest, TilesShowClaimedDaysTheDayOnOfferAndLeaveLaterOnesLocked) {
    ASSERT_EQ(Daily()->items.size(), 6u);
    EXPECT_EQ(Tiles(), "llllll");  // as the scene makes them
    PlayerPrefs::SetInt("price_index", 2);
    Open(panels.dailyReward);
    EXPECT_EQ(Daily()->currentIdx, 3);
    EXPECT_EQ(Tiles(), "cccoll");
    EXPECT_EQ(Daily()->items[3]->GetComponent<ui::Image>()->activeSprite(), Daily()->currentSprite);
    Close(panels.dailyReward);
    PlayerPrefs::SetInt("price_index", 4);
    Open(panels.dailyReward);
    EXPECT_EQ(Tiles(), "ccccco");
    // A last day past the tiles (a damaged store) marks every tile claimed and reads no further.
    Close(panels.dailyReward);
    PlayerPrefs::SetInt("price_index", 9);
    Open(panels.dailyReward);
    EXPECT_EQ(Daily()->currentIdx, 10);
    EXPECT_EQ(Tiles(), "cccccc");
}

TEST_F(DailyTest, AClaimPaysOnceAndOnlyWhileARewardWaits) {
    // Opened with nothing waiting: no stamp yet, the start day, or the feature over.
    PlayerPrefs::DeleteKey(kStamp);
    Open(panels.dailyReward);
    Daily()->claim();
    EXPECT_FALSE(PlayerPrefs::HasKey(kStamp));
    Close(panels.dailyReward);
    KL_UIDaily::CalcWaitingForClaim();
    EXPECT_EQ(ClaimToday(), 0);

    NextDay();
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    Open(panels.dailyReward);
    const int before = KL_API::GetCurrency();
    Daily()->claim();
    Daily()->claim();
    EXPECT_EQ(KL_API::GetCurrency(), before + 10000);
    EXPECT_EQ(PriceIndex(), 1);
    // Opening again the same day: the reward was taken.
    Close(panels.dailyReward);
    EXPECT_EQ(ClaimToday(), 0);
    EXPECT_EQ(PriceIndex(), 1);

    // The claim button closes the panel after its one claim.
    NextDay();
    ASSERT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    Open(panels.dailyReward);
    EXPECT_TRUE(Click("DailyClaimButton"));
    EXPECT_FALSE(Click("DailyClaimButton"));
    EXPECT_EQ(KL_API::GetCurrency(), before + 25000);
    EXPECT_FALSE(panels.dailyReward->activeSelf());

    PlayerPrefs::SetInt("completed_feature", 0);
    NextDay();
    EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(ClaimToday(), 0);
}

// A stamp from yesterday whose last claimed day was lost counts as no day claimed yet.
TEST_F(DailyTest, AStreakMissingItsLastDayOffersDayOne) {
    NextDay();
    PlayerPrefs::SetString(kStamp, std::to_string(now));
    PlayerPrefs::DeleteKey("price_index");
    NextDay();
    EXPECT_TRUE(KL_UIDaily::CalcWaitingForClaim());
    Open(panels.dailyReward);
    EXPECT_EQ(Daily()->currentIdx, 1);
    EXPECT_EQ(Tiles().substr(0, 2), "co");
    Close(panels.dailyReward);
    EXPECT_EQ(ClaimToday(), 10000);
    EXPECT_EQ(PriceIndex(), 1);
}

TEST_F(DailyTest, DamagedStreakValuesRestartIt) {
    const int64_t stampDay = now;
    NextDay();
    const std::string badStamps[] = {"", "abc", "-5", "12.5", "99999999999999999999", "3155378976000000000"};
    for (const std::string& bad : badStamps) {
        PlayerPrefs::SetString(kStamp, bad);
        PlayerPrefs::SetInt("price_index", 3);
        EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim()) << bad;
        EXPECT_EQ(PriceIndex(), 0) << bad;
        EXPECT_EQ(PlayerPrefs::GetString(kStamp, ""), std::to_string(now)) << bad;
    }
    // A stored float under the stamp's key is no stamp either.
    PlayerPrefs::SetFloat(kStamp, 1.5f);
    EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim());
    EXPECT_EQ(PlayerPrefs::GetString(kStamp, ""), std::to_string(now));

    // Day 5 recorded but the feature's end never written: the streak starts over, no car.
    for (int last : {5, 6, 1000}) {
        PlayerPrefs::SetString(kStamp, std::to_string(stampDay));
        PlayerPrefs::SetInt("price_index", last);
        EXPECT_EQ(ClaimToday(), 0) << last;
        EXPECT_EQ(PriceIndex(), last);
        EXPECT_FALSE(KL_UIDaily::CalcWaitingForClaim()) << last;
        EXPECT_EQ(PriceIndex(), 0) << last;
    }
    EXPECT_FALSE(KL_API::OwnedVehicle(6));
    EXPECT_FALSE(PlayerPrefs::HasKey("completed_feature"));
}

}  // namespace
}  // namespace offerstest

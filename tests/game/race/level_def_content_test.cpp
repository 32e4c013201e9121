// The shipped level table: enough levels that grow, a mix of modes, resolvable traffic tables,
// and recycling that keeps going past the end.
#include <set>

#include "game/race/KL_LevelDef.hpp"
#include "tests/game/data/DataTestSupport.hpp"

namespace {

class LevelContentTest : public datatest::DataTest {};

// Names are compared whole and with their case, so "sedan" or a new template missing from this set
// fails the traffic check.
const std::set<std::string> kTrafficTemplates = {"Sedan",  "Hatchback", "Taxi", "Van",
                                                 "Pickup", "Truck",     "Bus",  "SportsCar"};

// Uses EXPECT only, so one run reports each bad field of a table. The callers assert that the
// TrafficInfo pointer is set before they dereference it, and `where` names the level or rule in
// the failure text.
void ExpectSaneTraffic(const KL_TrafficInfo& t, const std::string& where) {
    EXPECT_FALSE(t.trafficCars.empty()) << where;
    for (const auto& car : t.trafficCars) EXPECT_TRUE(kTrafficTemplates.count(car)) << where << ": " << car;
    EXPECT_GT(t.minSpeed, 5) << where;
    EXPECT_LT(t.minSpeed, t.maxSpeed) << where;
    EXPECT_LE(t.maxSpeed, 40) << where << " (m/s)";
    EXPECT_GT(t.lineChangeTimer, 1) << where;
    EXPECT_GT(t.minStartRange, 100) << where;
    EXPECT_LT(t.minStartRange, t.maxStartRange) << where;
    EXPECT_LT(t.spawnDistanceOtherCarsInLine, t.maxDistanceFromLastCarLine) << where;
    EXPECT_GE(t.minSpaceCar, 20) << where;
    EXPECT_GE(t.maxCarsInScene, 4) << where;
    EXPECT_LE(t.maxCarsInScene, 30) << where;
    EXPECT_GT(t.minMaxStartRangeSpeedAnchor, 80) << where;
}

TEST_F(LevelContentTest, ShippedTableLoadsCleanly) {
    // The capture has to exist before the first Instance() call, or messages from loading the
    // table would be missed.
    engine::LogCapture log;
    KL_LevelDef* t = KL_LevelDef::Instance();
    ASSERT_NE(t, nullptr) << log.Text();
    // front() on an empty list is no problem here: gtest evaluates the streamed message only when
    // the expectation fails, and then the list has an entry.
    EXPECT_TRUE(t->Problems().empty()) << t->Problems().front();
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(log.Contains("rror")) << log.Text();
    // An ASSERT, because the lines below index OrderedLevels[0].
    ASSERT_GE(t->OrderedLevels.size(), 30u);
    ASSERT_TRUE(t->tutorialLevel.TrafficInfo);
    ExpectSaneTraffic(*t->tutorialLevel.TrafficInfo, "tutorial");
    EXPECT_FALSE(t->tutorialLevel.IsBonusLevel);
    EXPECT_LE(t->tutorialLevel.DistanceKM, t->OrderedLevels[0].DistanceKM);
    EXPECT_FALSE(t->EndOfContentLevels.empty());
}

TEST_F(LevelContentTest, LevelsGrowAndMixTheModes) {
    KL_LevelDef* t = KL_LevelDef::Instance();
    ASSERT_NE(t, nullptr);
    int modes[3] = {0, 0, 0}, bonus = 0;
    float lastDistance = 0, lastPace = 0;
    for (size_t k = 0; k < t->OrderedLevels.size(); ++k) {
        const auto& l = t->OrderedLevels[k];
        std::string where = "level index " + std::to_string(k);
        ASSERT_TRUE(l.TrafficInfo) << where;
        ExpectSaneTraffic(*l.TrafficInfo, where);
        EXPECT_GE(l.DistanceKM, 0.5f) << where;
        EXPECT_LE(l.DistanceKM, 10) << where;
        EXPECT_GE(l.InitialSeconds, 30) << where;
        EXPECT_LE(l.InitialSeconds, 240) << where;
        // The enum value is the array index, so `modes` needs a slot for each KL_GameMode value.
        // Bonus levels are counted here too, before they are skipped below.
        modes[static_cast<int>(l.mode)]++;
        // Bonus levels may break the growth curve: they skip the checks below and leave
        // lastDistance and lastPace as they were.
        if (l.IsBonusLevel) {
            ++bonus;
            continue;
        }
        // Race levels get longer and ask for a higher average speed, never more than the cars give.
        float pace = l.DistanceKM * 3600 / static_cast<float>(l.InitialSeconds);
        EXPECT_GE(l.DistanceKM, lastDistance) << where;
        // lastPace holds the highest pace so far, so the slack of 6 km/h cannot add up. After
        // levels at 80 and 75 km/h the next one still needs 74, not 69. A level of 2 km in 90 s
        // has a pace of 2 * 3600 / 90 = 80.
        EXPECT_GE(pace, lastPace - 6) << where;
        EXPECT_LE(pace, 200) << where << " needs " << pace << " km/h";
        lastDistance = l.DistanceKM;
        lastPace = std::max(lastPace, pace);
    }
    EXPECT_FALSE(t->OrderedLevels[0].IsBonusLevel);
    EXPECT_EQ(t->OrderedLevels[0].mode, KL_GameMode::OneWay);
    EXPECT_GE(modes[0], 10);
    EXPECT_GE(modes[1], 6);
    EXPECT_GE(modes[2], 5);
    EXPECT_GE(bonus, 3);
    EXPECT_GT(t->OrderedLevels.back().DistanceKM, 3 * t->OrderedLevels[0].DistanceKM);
}

TEST_F(LevelContentTest, RecyclingKeepsGoingWithResolvableTraffic) {
    KL_LevelDef* t = KL_LevelDef::Instance();
    ASSERT_NE(t, nullptr);
    const int n = KL_LevelDef::GetMaxPredefinedLevels();
    for (const auto& rule : t->EndOfContentLevels) {
        ASSERT_TRUE(rule.TrafficInfoToReplace);
        ExpectSaneTraffic(*rule.TrafficInfoToReplace, "rule from " + std::to_string(rule.fromLevel));
        // Indices count from 0, so n is the first index past the table: with 30 levels, a rule may
        // start at 30 at the earliest.
        EXPECT_GE(rule.fromLevel, n);
    }
    // Holds record addresses, so its size is the number of different levels picked, even if two
    // records have equal content.
    std::set<const KL_LevelDef::LevelSettings*> seen;
    for (int i : {n, n + 1, n + 7, n + 40, n + 100, n + 1000, 2'000'000'000}) {
        prefs::PlayerPrefs::SetInt("Level.Index", i);
        KL_LevelDef::LevelSettings& level = KL_LevelDef::GetCurrentLevel();
        // Both addresses lie in the same vector, so their difference is the index of the picked
        // record.
        auto offset = &level - &t->OrderedLevels[0];
        EXPECT_GE(offset, 0) << i;
        // The last predefined level is not recycled: with 30 levels the picks run from 0 to 28.
        EXPECT_LT(offset, n - 1) << i;
        ASSERT_TRUE(level.TrafficInfo) << i;
        seen.insert(&level);
    }
    EXPECT_GE(seen.size(), 3u) << "recycled levels vary";
}

}  // namespace

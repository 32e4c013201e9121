// The level table's picks for stored indices, with tables built in code (n = 10 unless said).
#include <climits>
#include <memory>

#include "game/race/KL_LevelDef.hpp"
#include "tests/game/data/DataTestSupport.hpp"

using engine::Random;
using prefs::PlayerPrefs;
using Batch = KL_LevelDef::BatchLevels;

namespace {

// Each call makes a new object, so a test can tell by comparing pointers which traffic a record
// carries.
std::shared_ptr<KL_TrafficInfo> Traffic(const char* car) {
    auto t = std::make_shared<KL_TrafficInfo>();
    t->trafficCars = {car};
    return t;
}

class LevelDefTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        original = Traffic("Sedan");
        a = Traffic("Van");
        b = Traffic("Bus");
    }
    // Installs a table of n levels (level k is k + 1 km long) with the given rules.
    KL_LevelDef& Table(int n, std::vector<Batch> batches = {}, int seed = 1234) {
        auto t = std::make_shared<KL_LevelDef>();
        for (int k = 0; k < n; ++k) {
            KL_LevelDef::LevelSettings l;
            l.DistanceKM = static_cast<float>(k + 1);
            // The records all share `original`; a record with another pointer has had its traffic
            // replaced by a rule.
            l.TrafficInfo = original;
            t->OrderedLevels.push_back(l);
        }
        t->EndOfContentLevels = std::move(batches);
        t->LevelSeed = seed;
        // Both statics are set together: the instance holds the table, and isSet marks the lookup
        // as done so that this table is used. The returned reference lasts until the next Table()
        // call or reset replaces the instance.
        KL_LevelDef::instance = t;
        KL_LevelDef::isSet = true;
        return *t;
    }
    // The copy range is half open: start 3 and end 4 allow only level 3.
    static Batch Rule(int from, int start, int end, std::shared_ptr<KL_TrafficInfo> traffic) {
        Batch r;
        r.fromLevel = from;
        r.startCopyLevel = start;
        r.endCopyLevel = end;
        r.TrafficInfoToReplace = std::move(traffic);
        return r;
    }
    // Goes through the stored preference, as the game does. For a recycled index the call has side
    // effects: it reseeds the shared generator and can replace the traffic of the record it
    // returns.
    static KL_LevelDef::LevelSettings& At(int index) {
        PlayerPrefs::SetInt(KL_LevelDef::LEVEL_INDEX, index);
        return KL_LevelDef::GetCurrentLevel();
    }
    // The pick the draws would make one by one: `draws` integers from [lo, hi), the last one kept.
    static int StepByStep(int seed, int64_t draws, int lo, int hi) {
        // Reseeds the shared generator and leaves it where the last draw put it. Tests read that
        // state afterwards as the expected one, so they must save it before anything else draws.
        Random::InitState(seed);
        int pick = 0;
        for (int64_t d = 0; d < draws; ++d) pick = Random::Range(lo, hi);
        return pick;
    }
    std::shared_ptr<KL_TrafficInfo> original, a, b;
};

TEST_F(LevelDefTest, FreshPlayerIsOnTheFirstLevelAndAWinMovesOn) {
    KL_LevelDef& t = Table(10);
    EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), 0);
    EXPECT_EQ(&KL_LevelDef::GetCurrentLevel(), &t.OrderedLevels[0]);
    KL_LevelDef::AdvanceLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("Level.Index", -1), 1);
    EXPECT_EQ(&KL_LevelDef::GetCurrentLevel(), &t.OrderedLevels[1]);
    EXPECT_EQ(KL_LevelDef::GetMaxPredefinedLevels(), 10);
}

TEST_F(LevelDefTest, PredefinedAndReplayedLevelsLeaveTheGeneratorAlone) {
    KL_LevelDef& t = Table(10);
    // A known state to compare with: any draw or reseed while picking levels 8, 9 or 500 would
    // change it.
    Random::InitState(99);
    auto before = Random::GetState();
    EXPECT_EQ(&At(8), &t.OrderedLevels[8]);
    EXPECT_EQ(&At(9), &t.OrderedLevels[9]);
    EXPECT_EQ(&At(500), &t.OrderedLevels[9]) << "no rule: the last level again";
    EXPECT_EQ(At(500).TrafficInfo, original);
    EXPECT_EQ(Random::GetState(), before);
}

TEST_F(LevelDefTest, RecycledIndexTakesTheLastApplyingRuleInTableOrder) {
    // At index 25 both rules apply, and the one later in the table wins whatever its fromLevel.
    // `second` says that the winner carries traffic b. The range 0 to 50 is cut to [0, 9) because
    // the last of the ten levels is left out.
    struct Case {
        const char* what;
        std::vector<Batch> rules;
        int lo, hi;
        bool second;
    } cases[] = {
        {"later rule stands last", {Rule(10, 2, 6, a), Rule(20, 0, 50, b)}, 0, 9, true},
        {"earlier fromLevel stands last", {Rule(20, 0, 50, b), Rule(10, 2, 6, a)}, 2, 6, false},
    };
    for (const auto& c : cases) {
        KL_LevelDef& t = Table(10, c.rules, 777);
        int expected = StepByStep(777, 16, c.lo, c.hi);  // index 25: 25 - 10 + 1 draws
        auto after = Random::GetState();
        // Moves the generator away from the expected state. Without this, the state check below
        // could pass although the pick had not touched the generator.
        Random::InitState(1);
        KL_LevelDef::LevelSettings& level = At(25);
        EXPECT_EQ(&level, &t.OrderedLevels[static_cast<size_t>(expected)]) << c.what;
        EXPECT_EQ(level.TrafficInfo, c.second ? b : a) << c.what;
        EXPECT_EQ(Random::GetState(), after) << c.what << ": the shared generator stays seeded";
    }
}

TEST_F(LevelDefTest, SameIndexGivesTheSameRecordEveryTime) {
    KL_LevelDef& t = Table(10, {Rule(10, 0, 9, a)});
    KL_LevelDef::LevelSettings* first = &At(12);
    // Disturbs the generator between two picks of the same index; the result must depend on the
    // table's seed and the index alone.
    Random::InitState(5);
    EXPECT_EQ(&At(12), first);
    EXPECT_EQ(first->TrafficInfo, a);
    EXPECT_GE(first, &t.OrderedLevels[0]);
    EXPECT_LT(first, &t.OrderedLevels[9]);
}

TEST_F(LevelDefTest, LastPredefinedLevelIsNeverCopied) {
    KL_LevelDef& t = Table(10, {Rule(10, 0, 50, a)});
    // Asks the table directly, without the stored index. The rule's end of 50 lies far past the
    // table, yet offsets stay within 0 to 8.
    for (int i = 10; i < 400; ++i) EXPECT_LT(&t.LevelAt(i) - &t.OrderedLevels[0], 9) << i;
}

TEST_F(LevelDefTest, RecordKeepsTheTrafficOfTheLatestRuleThatPickedIt) {
    // Ranges of one level force the pick to level 3 whatever is drawn. Index 12 meets only the
    // first rule and index 22 meets both, so the same record gets a and then b.
    KL_LevelDef& t = Table(10, {Rule(10, 3, 4, a), Rule(20, 3, 4, b)});
    EXPECT_EQ(&At(12), &t.OrderedLevels[3]);
    EXPECT_EQ(t.OrderedLevels[3].TrafficInfo, a);
    EXPECT_EQ(&At(22), &t.OrderedLevels[3]);
    // Index 3 is a predefined index and no rule is consulted, but it reads the same record that
    // the recycled pick changed.
    EXPECT_EQ(At(3).TrafficInfo, b) << "the in-memory swap stays for the run";
}

TEST_F(LevelDefTest, LastPredefinedIndexStaysTheLastLevelEvenUnderARule) {
    // The rule starts at 5, inside the table, yet index 9 is still predefined: no draw is made and
    // no traffic is replaced.
    KL_LevelDef& t = Table(10, {Rule(5, 0, 9, a)});
    Random::InitState(3);
    auto before = Random::GetState();
    EXPECT_EQ(&At(9), &t.OrderedLevels[9]);
    EXPECT_EQ(t.OrderedLevels[9].TrafficInfo, original);
    EXPECT_EQ(Random::GetState(), before);
    // The number of draws counts from the table size, not from the rule's fromLevel: 10 - 10 + 1 =
    // 1. Either argument may be evaluated first, since both seed the generator themselves.
    EXPECT_EQ(&At(10), &t.OrderedLevels[static_cast<size_t>(StepByStep(1234, 1, 0, 9))]);
}

TEST_F(LevelDefTest, SetAsCurrentLevelStoresTheRecordsPlace) {
    KL_LevelDef& t = Table(10);
    // A record finds its index by its place in the vector, here 4.
    t.OrderedLevels[4].SetAsCurrentLevel();
    EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), 4);
    t.tutorialLevel.SetAsCurrentLevel();
    // The copy has the same content as level 7 but another address, so it is not a record of the
    // table and the stored index stays 4.
    KL_LevelDef::LevelSettings copy = t.OrderedLevels[7];
    copy.SetAsCurrentLevel();
    EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), 4) << "records outside the table change nothing";
}

TEST_F(LevelDefTest, NegativeStoredIndexPlaysTheFirstLevel) {
    KL_LevelDef& t = Table(10, {Rule(10, 0, 9, a)});
    for (int stored : {-1, -5, -1000000, INT_MIN}) {
        EXPECT_EQ(&At(stored), &t.OrderedLevels[0]) << stored;
        EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), 0) << stored;
    }
    PlayerPrefs::SetInt("Level.Index", -5);
    // Advancing starts from the clamped index: -5 counts as 0 and becomes 1, not -4.
    KL_LevelDef::AdvanceLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("Level.Index", 0), 1);
}

TEST_F(LevelDefTest, MissingOrEmptyTableGivesADefaultLevel) {
    // Two ways to have no levels: a table with a rule but no records, and no table at all with the
    // lookup marked as done. Both must give the default level, even for index 0, without drawing
    // from an empty range.
    for (bool empty : {true, false}) {
        if (empty) {
            Table(0, {Rule(0, 0, 5, a)});
        } else {
            KL_LevelDef::instance.reset();
            KL_LevelDef::isSet = true;
        }
        for (int stored : {0, 1, 1000, INT_MAX}) {
            KL_LevelDef::LevelSettings& level = At(stored);
            EXPECT_FLOAT_EQ(level.DistanceKM, 1) << stored;
            EXPECT_EQ(level.InitialSeconds, 90) << stored;
            EXPECT_EQ(level.mode, KL_GameMode::OneWay) << stored;
            EXPECT_FALSE(level.TrafficInfo) << stored;
        }
        EXPECT_EQ(KL_LevelDef::GetMaxPredefinedLevels(), 0);
    }
}

TEST_F(LevelDefTest, EmptyOrStrayCopyRangesStayInsideTheTable) {
    struct Case {
        // In order: empty, reversed, starting below zero, wholly past the end, wholly below zero,
        // a table of one level, and an empty range in a table of two.
        int start, end, n;
    } cases[] = {{5, 5, 10}, {8, 3, 10}, {-4, 2, 10}, {50, 60, 10}, {-10, -2, 10}, {0, 9, 1}, {0, 0, 2}};
    for (const auto& c : cases) {
        KL_LevelDef& t = Table(c.n, {Rule(c.n, c.start, c.end, a)});
        EXPECT_FALSE(t.Problems().empty());
        for (int i = c.n; i < c.n + 40; ++i) {
            // The bound is n, not n - 1, because in a table of one level the only possible pick is
            // also the last level.
            auto offset = &t.LevelAt(i) - &t.OrderedLevels[0];
            EXPECT_GE(offset, 0) << c.start << ".." << c.end << " at " << i;
            EXPECT_LT(offset, c.n) << c.start << ".." << c.end << " at " << i;
        }
    }
}

TEST_F(LevelDefTest, LongRunsJumpAheadToTheSamePicks) {
    // Around and far past the point where the draws stop being made one by one.
    KL_LevelDef& t = Table(10, {Rule(10, 1, 8, a)}, 4242);
    // Index and draws are tied by draws = index - 10 + 1, hence the index of draws + 9 below: 4096
    // draws belong to index 4105.
    for (int64_t draws : {4095, 4096, 4097, 4098, 65537, 300001}) {
        int expected = StepByStep(4242, draws, 1, 8);
        // The state is saved before `next` is drawn, because that draw moves the generator on. The
        // level pick must land on the same state and then give the same next number.
        auto state = Random::GetState();
        int next = Random::Range(0, 1 << 30);
        KL_LevelDef::LevelSettings& level = At(static_cast<int>(draws + 9));
        EXPECT_EQ(&level - &t.OrderedLevels[0], expected) << draws;
        EXPECT_EQ(Random::GetState(), state) << draws;
        EXPECT_EQ(Random::Range(0, 1 << 30), next) << draws;
    }
}

TEST_F(LevelDefTest, HugeStoredIndexAnswersAtOnceWithTheExactPick) {
    // 1,999,999,991 draws from [0, 9) after seeding 20240611, worked out once one by one.
    KL_LevelDef& t = Table(10, {Rule(10, 0, 50, a)}, 20240611);
    // The draw count is 2,000,000,000 - 10 + 1, and the rule's end of 50 is cut to 9.
    KL_LevelDef::LevelSettings& level = At(2'000'000'000);
    EXPECT_EQ(&level, &t.OrderedLevels[5]);
    EXPECT_EQ(level.TrafficInfo, a);
    // Must come before the Range call below, which changes the state.
    EXPECT_EQ(Random::GetState(), (Random::State{2214668369u, 243967483u, 3220156146u, 2560891154u}));
    EXPECT_EQ(Random::Range(0, 1000000), 328247);
}

TEST_F(LevelDefTest, IndexSaturatesAtTheTop) {
    KL_LevelDef& t = Table(10, {Rule(10, 0, 9, a)});
    PlayerPrefs::SetInt("Level.Index", INT_MAX);
    // A stored index above the limit reads back as the limit, and advancing from there stays on
    // it, so adding one cannot overflow the int.
    EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), KL_LevelDef::kMaxLevelIndex);
    KL_LevelDef::AdvanceLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("Level.Index", 0), KL_LevelDef::kMaxLevelIndex);
    auto offset = &KL_LevelDef::GetCurrentLevel() - &t.OrderedLevels[0];
    EXPECT_GE(offset, 0);
    EXPECT_LT(offset, 9);
}

TEST_F(LevelDefTest, TableIsLookedForOncePerRun) {
    auto assets = UseScratchAssets();
    // The scratch folder has no level table yet, so this first lookup fails.
    EXPECT_EQ(KL_LevelDef::Instance(), nullptr);
    datatest::WriteFile(assets / "Levels.json", R"({"OrderedLevels": [{}]})");
    // The failed lookup is remembered: a file that appears later is not read in the same run, and
    // callers keep getting the default level.
    EXPECT_EQ(KL_LevelDef::Instance(), nullptr);
    EXPECT_FLOAT_EQ(KL_LevelDef::GetCurrentLevel().DistanceKM, 1);
}

}  // namespace

// The shipped settings, car and wheel assets load, fill their catalogue roles and hold sensible
// values; and each accessor loads (or retries) as the game expects.
#include <algorithm>
#include <set>

#include "game/data/CarHandling.hpp"
#include "platform/audio/Clips.hpp"
#include "tests/game/data/DataTestSupport.hpp"

using Unlock = KL_PlayerCars::UnlockType;

namespace {

class AssetsTest : public datatest::DataTest {};

// Traffic tables name their cars as plain strings, so a new traffic template has to be added here
// before the shipped table may use it.
const std::set<std::string> kTrafficTemplates = {"Sedan",  "Hatchback", "Taxi", "Van",
                                                 "Pickup", "Truck",     "Bus",  "SportsCar"};

TEST_F(AssetsTest, SettingsAreCompleteAndEveryClipIsDefined) {
    // Created before the first Instance() call, because loading happens in that call and its
    // messages would otherwise be missed.
    engine::LogCapture log;
    KL_KorvelProperties* p = KL_KorvelProperties::Instance();
    ASSERT_NE(p, nullptr) << log.Text();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(p->Problems().empty()) << p->Problems().front();
    // A layer of -1 means that no traffic layer is set.
    EXPECT_GE(p->TrafficLayer(), 0);
    // Both switches have to be off in the assets that ship.
    EXPECT_FALSE(p->_1MMoneyForTesting);
    EXPECT_FALSE(p->_freeAds);
    EXPECT_GT(p->_minimumSpeedForHighSpeed, p->_minimumSpeedForGainScore);
    // The shipped thresholds are the classes' own defaults.
    EXPECT_EQ(p->_minimumSpeedForGainScore, 80);
    EXPECT_EQ(p->_minimumSpeedForHighSpeed, 100);
    EXPECT_GT(p->_totalDistanceMoneyMP, 0);
    EXPECT_FALSE(p->explosionEffect.empty());
    EXPECT_FALSE(p->mainMenuClips.empty());
    EXPECT_FALSE(p->gameplayClips.empty());
    // Every sound the settings name is one of the sound definitions, and none is left empty.
    EXPECT_EQ(p->ClipNames().size(), p->mainMenuClips.size() + p->gameplayClips.size() + 8);
    for (const auto& name : p->ClipNames()) EXPECT_NE(audio::Clips::Definition(name), nullptr) << name;
    ASSERT_TRUE(p->endlessTrafficInfo);
    for (const auto& car : p->endlessTrafficInfo->trafficCars)
        EXPECT_TRUE(kTrafficTemplates.count(car)) << car;
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(log.Contains("rror")) << log.Text();
}

TEST_F(AssetsTest, CatalogueFillsEveryRoleInAProgression) {
    engine::LogCapture log;
    KL_PlayerCars* catalogue = KL_PlayerCars::Instance();
    ASSERT_NE(catalogue, nullptr) << log.Text();
    EXPECT_TRUE(catalogue->Problems().empty()) << catalogue->Problems().front();
    const auto& cars = catalogue->cars;
    ASSERT_GE(cars.size(), 16u);

    // Cars 0, 1, 2 come with level numbers 1, 3 and 6; car 6 on day 5; car 13 drives the tutorial.
    const int announced[] = {1, 3, 6};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cars[k].unlockType, Unlock::levelReach) << k;
        EXPECT_EQ(cars[k].levelReachNumber, announced[k]) << k;
    }
    EXPECT_EQ(cars[6].unlockType, Unlock::dayReach);
    EXPECT_EQ(cars[6].dayReachNumber, 5);
    EXPECT_FALSE(cars[13].playerCar.empty());

    std::set<Unlock> types;
    std::set<std::string> templates;
    for (size_t i = 0; i < cars.size(); ++i) {
        const auto& c = cars[i];
        types.insert(c.unlockType);
        // insert() reports false for a name already present. Two cars with one template would also
        // share their saved ownership, rentals and videos, since those keys are built from the
        // name.
        EXPECT_TRUE(templates.insert(c.playerCar).second) << "shared template " << c.playerCar;
        EXPECT_FALSE(c.vehicleName.empty()) << i;
        EXPECT_FALSE(c.carImg.empty()) << i;
        EXPECT_GT(c.upgradeBasePrice, 0) << i;
        EXPECT_GT(c.upgradeJumps, 0) << i;
        if (c.unlockType == Unlock::levelReach) {
            // A car won by reaching a level must still be good for levels beyond that one.
            EXPECT_GT(c.maxTargetLevel, c.levelReachNumber) << i;
        }
        if (c.unlockType == Unlock::rewards) {
            EXPECT_LE(c.numberOfRewards, 20) << i;
        }
        if (c.unlockType == Unlock::unlocked) {
            // A car that is free from the start must stay weaker than the last one in the list.
            EXPECT_LT(c.maxTargetLevel, cars.back().maxTargetLevel) << i;
        }
    }
    // Comparing whole sets means that each of these five unlock types must be in use by at least
    // one car.
    EXPECT_EQ(types, (std::set<Unlock>{Unlock::unlocked, Unlock::gameCash, Unlock::rewards,
                                       Unlock::levelReach, Unlock::dayReach}));

    // Bought cars get dearer and stronger down the list, upgrades with them.
    const KL_PlayerCars::Cars* prev = nullptr;
    for (const auto& c : cars) {
        // Cars with other unlock types are skipped without touching prev, so each bought car is
        // compared with the bought car before it, even when others stand between them.
        if (c.unlockType != Unlock::gameCash) continue;
        if (prev) {
            // Price and strength must strictly rise, while two neighbours may share an upgrade
            // price.
            EXPECT_GT(c.price, prev->price) << c.playerCar;
            EXPECT_GT(c.maxTargetLevel, prev->maxTargetLevel) << c.playerCar;
            EXPECT_GE(c.upgradeBasePrice, prev->upgradeBasePrice) << c.playerCar;
        }
        prev = &c;
    }
    // The last car is the fallback rental: strong enough for every level, recycled ones too.
    EXPECT_GE(cars.back().maxTargetLevel, 1000);
    for (const auto& c : cars) EXPECT_LE(c.maxTargetLevel, cars.back().maxTargetLevel);
}

TEST_F(AssetsTest, EveryPredefinedLevelHasACarStrongEnough) {
    ASSERT_NE(KL_PlayerCars::Instance(), nullptr);
    int levels = KL_LevelDef::GetMaxPredefinedLevels();
    ASSERT_GT(levels, 0);
    const auto& cars = KL_PlayerCars::Instance()->cars;
    // Level numbers start at 1 here, unlike the zero-based indices of the catalogue.
    for (int number = 1; number <= levels; ++number) {
        int strong = 0;
        // The comparison adds 1 for each car that can take this level. Two are required, so a
        // player is not tied to a single car.
        for (const auto& c : cars) strong += c.maxTargetLevel >= number;
        EXPECT_GE(strong, 2) << "level number " << number;
    }
    // The starting cars carry a new player a few levels, not the whole game.
    EXPECT_LT(cars[0].maxTargetLevel, levels / 2);
}

TEST_F(AssetsTest, HandlingCoversEveryCarAndOnlyThem) {
    engine::LogCapture log;
    auto handling = engine::Resources::Load<CarHandling>("CarHandling");
    ASSERT_TRUE(handling) << log.Text();
    const auto& cars = KL_PlayerCars::Instance()->cars;
    // Equal sizes, together with the lookup of each car below, rule out handling entries for cars
    // that are not in the catalogue. This relies on the templates being unique, which the
    // catalogue test checks.
    EXPECT_EQ(handling->cars.size(), cars.size());
    float firstTop = handling->cars.at(cars.front().playerCar).topSpeedKmh;
    for (const auto& c : cars) {
        auto it = handling->cars.find(c.playerCar);
        ASSERT_NE(it, handling->cars.end()) << c.playerCar;
        const auto& h = it->second;
        EXPECT_GE(h.topSpeedKmh, 120) << c.playerCar;
        EXPECT_LE(h.topSpeedKmh, 400) << c.playerCar;
        EXPECT_GT(h.zeroTo100Seconds, 1.5f) << c.playerCar;
        EXPECT_LT(h.zeroTo100Seconds, 20) << c.playerCar;
        EXPECT_GT(h.massKg, 600) << c.playerCar;
        EXPECT_LT(h.massKg, 3000) << c.playerCar;
        EXPECT_GT(h.maxSteerAngle, 20) << c.playerCar;
        // The product of the three sides catches a size with one side left at zero, which a check
        // of a single side could miss.
        EXPECT_GT(h.size.x * h.size.y * h.size.z, 5) << c.playerCar;
    }
    // A margin of 100 km/h, not just a faster car, separates the last car from the first.
    EXPECT_GT(handling->cars.at(cars.back().playerCar).topSpeedKmh, firstTop + 100);
    EXPECT_GT(handling->cars.at(cars[13].playerCar).topSpeedKmh, firstTop + 100)
        << "the tutorial car shows off";
}

TEST_F(AssetsTest, WheelsStartFreeAndGetDearer) {
    KL_Wheels* w = KL_Wheels::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->wheels.size(), 4u);
    // The first set costs nothing, and with the strict rise below it is the only free one.
    EXPECT_EQ(w->wheels[0].price, 0);
    std::set<std::string> models;
    for (size_t i = 0; i < w->wheels.size(); ++i) {
        EXPECT_TRUE(models.insert(w->wheels[i].wheel).second) << i;
        EXPECT_FALSE(w->wheels[i].wheel.empty()) << i;
        if (i > 0) {
            EXPECT_GT(w->wheels[i].price, w->wheels[i - 1].price) << i;
        }
    }
}

TEST_F(AssetsTest, SettingsAndWheelsRetryWhileMissingCatalogueTriesOnce) {
    // The order of steps matters: each accessor is asked once while the folder is empty, and only
    // then are the files written. Settings and wheels look again on the next call, but the
    // catalogue remembers that it failed.
    auto assets = UseScratchAssets();
    EXPECT_EQ(KL_KorvelProperties::Instance(), nullptr);
    EXPECT_EQ(KL_Wheels::Instance(), nullptr);
    EXPECT_EQ(KL_PlayerCars::Instance(), nullptr);
    datatest::WriteFile(assets / "KL_KorvelProperties.json", R"({"_minimumSpeedForGainScore": 90})");
    datatest::WriteFile(assets / "KL_Wheels.json", R"({"wheels": [{"wheel": "W", "price": 10}]})");
    datatest::WriteFile(assets / "KL_PlayerCars.json", R"({"cars": [{"playerCar": "A"}]})");
    ASSERT_NE(KL_KorvelProperties::Instance(), nullptr);
    EXPECT_EQ(KL_KorvelProperties::Instance()->_minimumSpeedForGainScore, 90);
    // The file sets one threshold, and the other keeps its default of 100 instead of becoming
    // zero.
    EXPECT_EQ(KL_KorvelProperties::Instance()->_minimumSpeedForHighSpeed, 100) << "class default kept";
    ASSERT_NE(KL_Wheels::Instance(), nullptr);
    EXPECT_EQ(KL_Wheels::Instance()->wheels.at(0).price, 10);
    EXPECT_EQ(KL_PlayerCars::Instance(), nullptr) << "the catalogue is looked for once per run";
}

TEST_F(AssetsTest, UnauthoredRecordsKeepTheClassDefaults) {
    auto assets = UseScratchAssets();
    // One empty record is enough to see what a car gets for fields the file leaves out; the empty
    // settings object does the same for the settings.
    datatest::WriteFile(assets / "KL_PlayerCars.json", R"({"cars": [{}]})");
    datatest::WriteFile(assets / "KL_KorvelProperties.json", "{}");
    const auto& car = KL_PlayerCars::Instance()->cars.at(0);
    EXPECT_EQ(car.vehicleName, "");
    EXPECT_EQ(car.price, 25000);
    EXPECT_EQ(car.unlockType, Unlock::unlocked);
    EXPECT_EQ(car.maxTargetLevel, 0);
    KL_KorvelProperties* p = KL_KorvelProperties::Instance();
    EXPECT_EQ(p->_minimumCollisionForGameOver, 4);
    EXPECT_FLOAT_EQ(p->_totalDistanceMoneyMP, 360);
    EXPECT_EQ(p->_defaultBodyColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(p->_tiltCamera);
    // A missing traffic table is allowed and stays null, so code that uses it has to check first.
    EXPECT_FALSE(p->endlessTrafficInfo);
    EXPECT_EQ(p->TrafficLayer(), -1);
}

TEST_F(AssetsTest, TrafficTablesMayBeNamedInlineOrLeftOut) {
    auto assets = UseScratchAssets();
    datatest::WriteFile(
        assets / "KL_KorvelProperties.json",
        R"({"trafficCarsLayer": 256, "endlessTrafficInfo": {"trafficCars": ["Bus"], "maxSpeed": 21}})");
    KL_KorvelProperties* p = KL_KorvelProperties::Instance();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->endlessTrafficInfo);
    EXPECT_EQ(p->endlessTrafficInfo->trafficCars, std::vector<std::string>{"Bus"});
    EXPECT_FLOAT_EQ(p->endlessTrafficInfo->maxSpeed, 21);
    // minSpeed is not in the inline table, so 15 is the class default, while maxSpeed comes from
    // the file.
    EXPECT_FLOAT_EQ(p->endlessTrafficInfo->minSpeed, 15);
    // The asset stores a layer mask and TrafficLayer() returns the bit's index: 256 is 1 shifted
    // left by 8, so the layer is 8.
    EXPECT_EQ(p->TrafficLayer(), 8);

    datatest::WriteFile(assets / "Traffic/Shared.json", R"({"trafficCars": ["Taxi"]})");
    datatest::WriteFile(assets / "Levels.json",
                        R"({"tutorialLevel": {"TrafficInfo": null},
                            "OrderedLevels": [{"TrafficInfo": "Traffic/Shared"}, {"TrafficInfo": "Traffic/Shared"}]})");
    KL_LevelDef* t = KL_LevelDef::Instance();
    ASSERT_NE(t, nullptr);
    // An explicit null is accepted as no table and does not fail the load.
    EXPECT_FALSE(t->tutorialLevel.TrafficInfo);
    EXPECT_EQ(t->OrderedLevels[0].TrafficInfo, t->OrderedLevels[1].TrafficInfo) << "one shared table";
}

TEST_F(AssetsTest, BadContentIsReportedNotTrusted) {
    auto assets = UseScratchAssets();
    datatest::WriteFile(
        assets / "KL_PlayerCars.json",
        R"({"cars": [{"playerCar": "A", "unlockType": 4}, {"playerCar": "", "unlockType": 2}]})");
    datatest::WriteFile(assets / "KL_KorvelProperties.json",
                        R"({"trafficCarsLayer": 768, "endlessTrafficInfo": "Traffic/Nowhere"})");
    engine::LogCapture log;
    // A catalogue with bad records still loads; its problems are only logged. Code that reads it
    // cannot take a non-null instance as proof of valid content.
    ASSERT_NE(KL_PlayerCars::Instance(), nullptr);
    // The tutorial drives car 13, so the list needs at least 14 entries.
    EXPECT_TRUE(log.Contains("needs at least 14 cars"));
    EXPECT_TRUE(log.Contains("cars[0]: unknown unlockType 4"));
    EXPECT_TRUE(log.Contains("cars[1]: playerCar is empty"));
    EXPECT_TRUE(log.Contains("numberOfRewards of 1 or more"));
    // A reference to a traffic table that is not there fails the whole asset, naming the field.
    EXPECT_EQ(KL_KorvelProperties::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("endlessTrafficInfo")) << log.Text();
    datatest::WriteFile(assets / "KL_KorvelProperties.json", R"({"trafficCarsLayer": 768})");
    // The settings file has just been replaced, so cached resources are dropped before the
    // accessor tries again.
    engine::Resources::UnloadAll();
    ASSERT_NE(KL_KorvelProperties::Instance(), nullptr);
    // 768 is 256 + 512, which sets bits 8 and 9. A mask with two layers is reported, yet the
    // settings still load, unlike with the missing traffic table above.
    EXPECT_TRUE(log.Contains("exactly one layer"));
}

}  // namespace

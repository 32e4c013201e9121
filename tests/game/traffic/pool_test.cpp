/*
 * Drives the traffic pool in a small built scene where lane lists, car positions and speeds can be
 * set and read directly. Most tests run one frame so that the cars get placed, then call the
 * pool's steps one at a time or let more frames run. They share one bookkeeping rule: a car's
 * currentLine, its active state, its lane entries and the count of cars in the scene have to
 * agree. Distances are measured from the camera, taken to stand at z 100 unless a test moves it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/game/traffic/TrafficTestScene.hpp"

using namespace traffic_test;
using Lines = KL_TrafficCar::ChangingLines;

namespace {

// Counts a car's listings over all lanes, which shows up an entry left in a lane the car has quit.
// A parked car gives 0, a driving one 1, and one that has booked the target of a lane change 2.
int CountLaneEntries(const KL_TrafficPooling& p, const KL_TrafficCar* car) {
    int n = 0;
    for (auto& l : p.lines)
        for (auto& c : l.currentCarsInLine) n += c.Raw() == car;
    return n;
}

// Lane lists run from the rearmost car to the farthest, because front() and back() are read as a
// lane's nearest and last car. Equal positions still pass.
void ExpectSorted(const KL_TrafficPooling& p) {
    for (int i = 0; i < static_cast<int>(p.lines.size()); ++i) {
        auto z = LaneZs(p, i);
        EXPECT_TRUE(std::is_sorted(z.begin(), z.end())) << "lane " << i;
    }
}

// Re-placing cars over and over with the camera held still fills the lanes ever farther ahead. A
// car that would go behind a last car lying past the recycle distance waits parked instead; this
// says whether the car was parked, and checks that it was parked only for that reason.
bool ParkedForWantOfRoom(const KL_TrafficPooling& p, const KL_TrafficCar* car, float camZ) {
    if (car->currentLine != -1) return false;
    EXPECT_FALSE(car->gameObject()->activeSelf());
    // The lane drawn for the car is not reported, so one lane whose last car lies past the recycle
    // distance is accepted as the reason. With the camera at 100 and a recycle distance of 600,
    // that is a last car beyond 700.
    bool full = false;
    for (int i = 0; i < static_cast<int>(p.lines.size()); ++i) {
        auto z = LaneZs(p, i);
        full |= !z.empty() && z.back() > camZ + p.trafficInfo->RecycleDistance();
    }
    EXPECT_TRUE(full);
    return true;
}

}  // namespace

class PoolTest : public TrafficTest {};

// The name list is repeated whole until it covers maxCars, and at least once: 4 names for 15 cars
// give 16 entries, 8 for 18 give 24, and 3 for no cars still give 3. An empty table gives an empty
// list.
TEST_F(PoolTest, NameListRepeatsEachNameAndPoolTakesTheFirstShuffled) {
    struct Case {
        int names, maxCars;
        size_t listSize, poolSize;
    } cases[] = {{4, 15, 16, 15}, {4, 3, 4, 3}, {8, 18, 24, 18}, {0, 15, 0, 0}, {3, 0, 3, 0}};
    for (auto& c : cases) {
        std::vector<std::string> names(content::kTrafficCarNames, content::kTrafficCarNames + c.names);
        auto t = Table(names, c.maxCars);
        auto list = t->PoolNames();
        EXPECT_EQ(list.size(), c.listSize);
        for (auto& n : names)
            EXPECT_EQ(std::count(list.begin(), list.end(), n), static_cast<long>(c.listSize / c.names));
    }
    auto w = Start({.table = Table({"Sedan", "Van", "Bus", "Taxi"}, 15)});
    auto* pool = w.pool();
    ASSERT_EQ(pool->_trafficCars.size(), 15u);
    std::map<std::string, int> kinds;
    for (auto& c : pool->_trafficCars) {
        kinds[c->gameObject()->name]++;
        EXPECT_EQ(c->transform().parent(), &pool->container->transform());
    }
    for (auto& [name, n] : kinds) EXPECT_GE(n, 3) << name;  // four of each, one left out
}

TEST_F(PoolTest, EmptyTableOrMissingCameraGiveNoTrafficAndNoFault) {
    auto w = Start({.table = Table({}, 15)});
    EXPECT_TRUE(w.pool()->_trafficCars.empty());
    engine::Runtime::RunFrames(10);
    engine::Runtime::Reset();
    FreshState();
    auto w2 = Start({.camera = false});
    engine::Runtime::RunFrames(10);
    for (auto& c : w2.pool()->_trafficCars) EXPECT_EQ(c->currentLine, -1);
}

TEST_F(PoolTest, FirstUpdateUsesTheStartWindowFromStandstill) {
    auto w = Start();
    engine::Runtime::Frame(kFrame);
    float cam = 100;
    int placed = 0;
    for (auto& c : w.pool()->_trafficCars) {
        ASSERT_GE(c->currentLine, 0);
        float d = c->transform().position().z - cam;
        // Lanes 0 and 1 start at two thirds of 250, about 166.7, and the others at one third,
        // about 83.3. The min with 200 keeps the near edge from passing the far one.
        float nearEdge = c->currentLine <= 1 ? 250.0f * 2 / 3 : 250.0f / 3;
        EXPECT_GE(d, std::min(nearEdge, 200.0f) - 0.01f);
        // A lane's later cars go behind its last one; the window bounds the lane's first car.
        if (c.Get() == w.pool()->lines[c->currentLine].currentCarsInLine.front().Get()) {
            EXPECT_LE(d, 200.01f);
        }
        EXPECT_NEAR(c->transform().position().x, content::kLaneX[c->currentLine], 1e-3);
        EXPECT_LT(c->currentSpeed, 1.0f);  // from standstill, one physics step in
        placed++;
    }
    EXPECT_EQ(placed, 15);
    EXPECT_EQ(w.pool()->_currCarsInScene, 15);
    ExpectSorted(*w.pool());
}

TEST_F(PoolTest, OrdinaryWindowsAndInsertionKeepEveryLaneInZOrder) {
    auto w = Start();
    engine::Runtime::Frame(kFrame);
    auto* pool = w.pool();
    engine::Random::InitState(7);
    int placed = 0;
    for (int round = 0; round < 400; ++round) {
        // Each car comes round again after 15 rounds while it may still be listed, so
        // ReAlignTraffic has to remove the old entry as well as add the new one; otherwise the
        // count of 1 below fails.
        KL_TrafficCar* car = pool->_trafficCars[round % 15].Get();
        pool->ReAlignTraffic(car, false);
        if (ParkedForWantOfRoom(*pool, car, 100)) continue;
        ++placed;
        float d = car->transform().position().z - 100;
        auto& lane = pool->lines[car->currentLine].currentCarsInLine;
        // The ordinary window is 400 to 500 ahead for lanes 0 and 1 and 250 to 400 for the others.
        // The far edge binds just the car heading a lane, as one put behind others may land beyond
        // it.
        EXPECT_GE(d, car->currentLine <= 1 ? 400.0f : 250.0f);
        if (lane.front().Get() == car) {
            EXPECT_LE(d, car->currentLine <= 1 ? 500.0f : 400.0f);
        }
        EXPECT_FLOAT_EQ(car->currentSpeed, car->predefinedMaxSpeed);
        ExpectSorted(*pool);
        ASSERT_EQ(CountLaneEntries(*pool, car), 1);
    }
    // Guards against a run that passes because nearly all placements ended parked and were
    // skipped.
    EXPECT_GE(placed, 100);
}

TEST_F(PoolTest, BackInsertionKeepsTheDrawnGapBeyondTheLastCar) {
    auto w = Start();
    engine::Runtime::Frame(kFrame);
    auto* pool = w.pool();
    for (int i = 0; i < 300; ++i) {
        KL_TrafficCar* car = pool->_trafficCars[i % 15].Get();
        // Clearing first keeps the car out of the snapshots below, so it is not measured against
        // its own old position.
        pool->ClearCar(car);
        // The lane that will be drawn is not known; look at every lane's last car before.
        std::vector<float> last;
        for (int l = 0; l < 4; ++l) {
            auto z = LaneZs(*pool, l);
            last.push_back(z.empty() ? -1e9f : z.back());
        }
        std::vector<float> first;
        for (int l = 0; l < 4; ++l) {
            auto z = LaneZs(*pool, l);
            // The 1e9 for an empty lane fails the window test further down, so a car landing in a
            // lane without others is not checked for a gap.
            first.push_back(z.empty() ? 1e9f : z.front());
        }
        pool->ReAlignTraffic(car, false);
        if (ParkedForWantOfRoom(*pool, car, 100)) continue;
        int l = car->currentLine;
        float z = car->transform().position().z;
        float far = l <= 1 ? 400.0f : 400.0f;
        if (first[l] <= 100 + far) {
            // The gap drawn is 10 to 150 beyond the last car, but the car never lands short of the
            // window edge. Lane 2 with its last car at 450 allows 460 to 600; lane 0 with its last
            // car at 420 allows exactly 600, since 430 and 570 both fall short of the edge.
            EXPECT_GE(z, last[l] + 10 - 1e-3);
            EXPECT_GE(z, 100 + (l <= 1 ? 500.0f : 250.0f) - 1e-3);
            EXPECT_LE(z, std::max(last[l] + 150, 100 + (l <= 1 ? 500.0f : 250.0f)) + 1e-3);
            EXPECT_EQ(pool->lines[l].currentCarsInLine.back().Get(), car);
        }
    }
}

TEST_F(PoolTest, RecycleBoundsAndCarsChangingLanesStay) {
    auto w = Start();
    engine::Runtime::Frame(kFrame);
    auto* pool = w.pool();
    KL_TrafficCar* car = pool->_trafficCars[0].Get();
    // A car in mid change is left alone even when it is slow or stopped, until it has fallen a
    // whole recycle distance behind (it would never finish the change then).
    struct Case {
        // Offset from the camera. Cars that are not changing lanes are kept from 20 behind to 600
        // ahead, so -19.9 and 599 stay while -20.5 and 601 are placed again.
        float offset;
        bool changing;
        float speed;
        bool placedAgain;
    } cases[] = {{-19.9f, false, 20, false}, {-20.5f, false, 20, true}, {599, false, 20, false},
                 {601, false, 20, true},     {-50, true, 20, false},    {700, true, 20, false},
                 {-50, true, 0.2f, false},   {-50, true, 0, false},     {-601, true, 20, true}};
    for (auto& c : cases) {
        car->crashed = false;
        car->currentSpeed = c.speed;
        car->changingLines = c.changing ? Lines::Right : Lines::Straight;
        Vector3 p{content::kLaneX[car->currentLine], 0, 100 + c.offset};
        car->transform().SetPosition(p);
        car->rigid->SetPosition(p);
        // Called directly, with no physics step, so a change in z comes from a new placement and
        // not from driving.
        pool->AnimateTraffic(false);
        float z = car->transform().position().z;
        EXPECT_EQ(std::fabs(z - p.z) > 1e-3f, c.placedAgain) << c.offset << " at " << c.speed << " m/s";
    }
    // A car that crashed in mid change is placed again all the same, booked in one lane only.
    car->crashed = true;
    car->changingLines = Lines::Left;
    Vector3 p{content::kLaneX[car->currentLine], 0, 50};
    car->transform().SetPosition(p);
    // The crash flag outweighs the lane change: at 50 behind the camera a changing car would
    // otherwise be left alone, as the cases above show.
    pool->AnimateTraffic(false);
    EXPECT_GT(car->transform().position().z, 300);
    EXPECT_EQ(CountLaneEntries(*pool, car), 1);
    EXPECT_FALSE(car->crashed);
}

TEST_F(PoolTest, SpacingFactorSlowsThenRestoresOnAlternateFrames) {
    auto w = Start({.table = Table({"Sedan"}, 2)});
    auto* pool = w.pool();
    engine::Runtime::Frame(kFrame);
    KL_TrafficCar* a = pool->_trafficCars[0].Get();
    KL_TrafficCar* b = pool->_trafficCars[1].Get();
    for (auto* c : {a, b}) pool->ClearCar(c);
    // The factors fit (gap - 20) / 40, floored at 0: a gap of 30 gives 10 / 40 = 0.25, 39 gives 19
    // / 40 = 0.475, and 20 or less stops the follower.
    struct Case {
        float gap, f;
    } cases[] = {{30, 0.25f}, {20, 0}, {10, 0}, {39, 0.475f}};
    for (auto& c : cases) {
        pool->lines[2].currentCarsInLine = {a, b};
        a->currentLine = b->currentLine = 2;
        a->transform().SetPosition({content::kLaneX[2], 0, 300});
        b->transform().SetPosition({content::kLaneX[2], 0, 300 + c.gap});
        a->predefinedMaxSpeed = a->targetSpeed = 25;
        b->targetSpeed = 20;
        b->currentSpeed = 18;
        pool->AnimateTraffic(false);
        // The follower takes the leader's speeds times the factor. At a gap of 30 it drops at once
        // to 18 * 0.25 = 4.5, with a target of 20 * 0.25 = 5.
        EXPECT_NEAR(a->currentSpeed, 18 * c.f, 1e-4) << c.gap;
        EXPECT_NEAR(a->targetSpeed, 20 * c.f, 1e-4);
        // The next pass finds the follower's target no longer above the leader's: restored.
        pool->AnimateTraffic(false);
        EXPECT_FLOAT_EQ(a->targetSpeed, 25);
    }
}

TEST_F(PoolTest, ChangeLineAcceptsOnlyRoomOfMinSpaceCar) {
    auto w = Start({.table = Table({"Sedan"}, 3)});
    auto* pool = w.pool();
    engine::Runtime::Frame(kFrame);
    KL_TrafficCar* c0 = pool->_trafficCars[0].Get();
    KL_TrafficCar* c1 = pool->_trafficCars[1].Get();
    KL_TrafficCar* m = pool->_trafficCars[2].Get();
    for (auto* c : {c0, c1, m}) pool->ClearCar(c);
    // Exactly 40 free on each side is enough: 140 between 100 and 180 passes, while 130 and 170
    // between 100 and 200 have just 30 on one side. Ahead of the first car or beyond the last, one
    // side counts.
    struct Case {
        float z0, z1, carZ;
        bool ok;
        int at;  // index in the lane after insertion
    } cases[] = {{100, 200, 150, true, 1}, {100, 200, 130, false, -1}, {100, 200, 170, false, -1},
                 {100, 200, 50, true, 0},  {100, 200, 260, true, 2},   {100, 180, 140, true, 1}};
    for (auto& c : cases) {
        pool->lines[3].currentCarsInLine = {c0, c1};
        c0->transform().SetPosition({content::kLaneX[3], 0, c.z0});
        c1->transform().SetPosition({content::kLaneX[3], 0, c.z1});
        m->transform().SetPosition({content::kLaneX[2], 0, c.carZ});
        EXPECT_EQ(pool->changeLine(m, 3), c.ok) << c.carZ;
        auto& l = pool->lines[3].currentCarsInLine;
        if (c.ok) {
            EXPECT_EQ(std::next(l.begin(), c.at)->Get(), m);
            ExpectSorted(*pool);
        } else {
            EXPECT_EQ(l.size(), 2u);
        }
    }
    pool->lines[3].currentCarsInLine.clear();
    EXPECT_TRUE(pool->changeLine(m, 3));
    // In two-way mode distance does not help: the car still stands at 140 from the last case and
    // the listed one is at 900, yet the change is refused until the lane is empty.
    w.race.gph->mode = KL_GamePlayHandler::Mode::TwoWay;
    pool->lines[3].currentCarsInLine = {c0};
    c0->transform().SetPosition({content::kLaneX[3], 0, 900});
    EXPECT_FALSE(pool->changeLine(m, 3));
    pool->lines[3].currentCarsInLine.clear();
    EXPECT_TRUE(pool->changeLine(m, 3));
    pool->lines[3].currentCarsInLine.clear();
}

TEST_F(PoolTest, TwoWayStoppedPlayerGetsOncomingLanesFacingBack) {
    auto w = Start({.mode = KL_GamePlayHandler::Mode::TwoWay});
    engine::Runtime::Frame(kFrame);
    auto* pool = w.pool();
    // With the player standing still, cars are placed in lanes 0 and 1 alone, the oncoming ones,
    // whose cars face towards negative z.
    race_car::SetSpeed(*w.player(), 0);
    int placed = 0;
    for (int i = 0; i < 200; ++i) {
        KL_TrafficCar* car = pool->_trafficCars[i % 15].Get();
        pool->ReAlignTraffic(car, false);
        if (ParkedForWantOfRoom(*pool, car, 100)) continue;
        ++placed;
        EXPECT_LE(car->currentLine, 1);
        EXPECT_NEAR(car->transform().forward().z, -1, 1e-4);
    }
    EXPECT_GE(placed, 30);
    race_car::SetSpeed(*w.player(), 100);
    bool sawRight = false;
    for (int i = 0; i < 200; ++i) {
        KL_TrafficCar* car = pool->_trafficCars[i % 15].Get();
        pool->ReAlignTraffic(car, false);
        if (car->currentLine >= 2) {
            sawRight = true;
            EXPECT_NEAR(car->transform().forward().z, 1, 1e-4);
        }
    }
    EXPECT_TRUE(sawRight);
}

TEST_F(PoolTest, ClearCarInMidLaneChangeLeavesNoGhostAndReviveKeepsThePool) {
    auto w = Start({.table = Table({"Sedan"}, 4)});
    auto* pool = w.pool();
    engine::Runtime::Frame(kFrame);
    for (auto& c : pool->_trafficCars) pool->ClearCar(c.Get());
    KL_TrafficCar* car = pool->_trafficCars[0].Get();
    pool->ReAlignTraffic(car, false);
    // Lane 3 has no lane to its right, so a car drawn there is moved to lane 2 by hand before its
    // change starts.
    int from = car->currentLine == 3 ? 2 : car->currentLine;
    if (from != car->currentLine) {
        pool->ClearCar(car);
        // ClearCar has parked the car, so its active state, the scene count, its lane index and
        // its lane entry are put back together; leaving one out would upset the checks further
        // down.
        car->gameObject()->SetActive(true);
        pool->_currCarsInScene++;
        car->currentLine = from;
        pool->lines[from].currentCarsInLine.push_back(car);
    }
    car->changingLines = Lines::Right;
    engine::Runtime::Frame(kFrame);  // the first physics step books the target lane
    ASSERT_TRUE(car->hasStartedChangingLine);
    ASSERT_EQ(CountLaneEntries(*pool, car), 2);

    // The car is listed in two lanes at this point. Both entries have to go, or the booked lane
    // would keep listing a parked car.
    pool->ClearAllCars();
    EXPECT_EQ(CountLaneEntries(*pool, car), 0);
    EXPECT_EQ(car->changingLines, Lines::Straight);
    EXPECT_EQ(pool->_currCarsInScene, 0);
    for (auto& c : pool->_trafficCars) {
        EXPECT_EQ(c->currentLine, -1);
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(c->transform().position(), Vector3(0));
    }
    // Clearing does not bring back the start window, so the next frame places all four cars at
    // full speed and not from standstill.
    EXPECT_FALSE(pool->isJustStarted);
    engine::Runtime::Frame(kFrame);
    EXPECT_EQ(pool->_currCarsInScene, 4);
    for (auto& c : pool->_trafficCars) {
        EXPECT_GE(c->currentLine, 0);
        EXPECT_FLOAT_EQ(c->currentSpeed, c->predefinedMaxSpeed);  // the ordinary window, at speed
    }
}

TEST_F(PoolTest, BadTableNumbersKeepPositionsFinite) {
    auto t = Table({"Sedan", "Van"}, 8);
    // With these zeros and a standing player, a division by one of them would give NaN or
    // infinity, which the checks below would catch in a position or a speed.
    t->minMaxStartRangeSpeedAnchor = 0;
    t->minSpaceCar = 0;
    t->maxStartRange = 0;
    auto w = Start({.table = t});
    race_car::SetSpeed(*w.player(), 0);
    engine::Runtime::RunFrames(30);
    for (auto& c : w.pool()->_trafficCars) {
        EXPECT_TRUE(engine::IsFinite(c->transform().position()));
        EXPECT_TRUE(std::isfinite(c->currentSpeed));
    }
}

TEST_F(PoolTest, TakingACarOutOfALaneKeepsTheOthersInOrder) {
    auto w = Start({.table = Table({"Sedan"}, 5)});
    auto* pool = w.pool();
    engine::Runtime::Frame(kFrame);
    for (auto& c : pool->_trafficCars) pool->ClearCar(c.Get());
    std::vector<KL_TrafficCar*> cars;
    for (auto& c : pool->_trafficCars) cars.push_back(c.Get());
    auto lane = [&] {
        std::vector<KL_TrafficCar*> v;
        for (auto& c : pool->lines[2].currentCarsInLine) v.push_back(c.Get());
        return v;
    };
    struct Case {
        std::vector<int> listed;  // indices into cars, in lane order
        int cleared;
        std::vector<int> left;
    } cases[] = {{{0, 1, 2, 3, 4}, 2, {0, 1, 3, 4}},
                 {{0, 1, 2, 3, 4}, 0, {1, 2, 3, 4}},
                 {{0, 1, 2, 3, 4}, 4, {0, 1, 2, 3}},
                 {{3, 1, 3, 0}, 3, {1, 0}},  // listed twice: both go
                 {{1, 0}, 2, {1, 0}}};
    for (auto& c : cases) {
        pool->lines[2].currentCarsInLine.clear();
        for (int i : c.listed) pool->lines[2].currentCarsInLine.push_back(cars[i]);
        // ClearCar takes a car out of the lane named by its currentLine, so this has to say lane 2
        // for the entries to be found.
        cars[c.cleared]->currentLine = 2;
        pool->ClearCar(cars[c.cleared]);
        std::vector<KL_TrafficCar*> want;
        for (int i : c.left) want.push_back(cars[i]);
        EXPECT_EQ(lane(), want) << "cleared " << c.cleared;
        EXPECT_EQ(CountLaneEntries(*pool, cars[c.cleared]), 0);
    }
    // A copied lane lists the same cars, and each lane takes out only its own listings.
    pool->lines[2].currentCarsInLine = {cars[0], cars[1]};
    pool->lines[1].currentCarsInLine = pool->lines[2].currentCarsInLine;
    // Both lanes list this car, but it names lane 1, so clearing it takes the entry out of lane 1
    // and leaves the one in lane 2.
    cars[1]->currentLine = 1;
    pool->ClearCar(cars[1]);
    EXPECT_EQ(lane(), (std::vector<KL_TrafficCar*>{cars[0], cars[1]}));
    EXPECT_EQ(pool->lines[1].currentCarsInLine.size(), 1u);
    pool->lines[1].currentCarsInLine.clear();
    pool->lines[2].currentCarsInLine.clear();
}

// A pool bigger than the road holds: every car is listed where it drives, and the cars that find
// no room wait parked instead of running off ahead of the camera.
TEST_F(PoolTest, AFullPoolListsEachCarOnceInItsLaneAndOnceMoreWhileChanging) {
    auto w = Start({.table = Table({"Sedan", "Van", "Bus", "Taxi"}, KL_TrafficInfo::kMaxCarsInScene)});
    auto* pool = w.pool();
    ASSERT_EQ(pool->_trafficCars.size(), static_cast<size_t>(KL_TrafficInfo::kMaxCarsInScene));
    w.player()->speed = 200;
    const auto& table = *pool->trafficInfo;
    const float s = table.SpeedFactor(200);
    // A lane's last car may lie as far as the recycle distance and still take another behind it,
    // so the farthest valid spot is that distance plus the largest gap at this speed.
    const float reach = table.RecycleDistance() + s * table.maxDistanceFromLastCarLine;
    for (int f = 0; f < 600; ++f) {
        const float camZ = 100 + f * 0.9f;
        w.SetCameraZ(camZ);
        engine::Runtime::Frame(kFrame);
        int active = 0;
        for (auto& c : pool->_trafficCars) {
            if (!c->gameObject()->activeSelf()) continue;
            ++active;
            ASSERT_LE(c->transform().position().z, camZ + reach + 1) << "frame " << f;
        }
        EXPECT_EQ(active, pool->_currCarsInScene);
        if (f % 60 != 59) continue;
        size_t listed = 0;
        for (auto& l : pool->lines) listed += l.currentCarsInLine.size();
        size_t expected = 0;
        for (auto& c : pool->_trafficCars) {
            int want = (c->currentLine >= 0 ? 1 : 0) + (c->ReservedLine() >= 0 ? 1 : 0);
            ASSERT_EQ(CountLaneEntries(*pool, c.Get()), want) << "frame " << f;
            expected += static_cast<size_t>(want);
        }
        // The counts per car cannot show an entry that belongs to no pooled car; comparing the
        // totals does.
        EXPECT_EQ(listed, expected);
    }
}

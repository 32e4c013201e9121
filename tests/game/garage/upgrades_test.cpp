// Performance upgrades on the real player car templates and on small hand-built cars: levels 0
// and 5, the worked gear and shift examples, stored levels out of range, caps below the car's own
// values, one-gear boxes, missing pieces, and the handling default taken once per car.
#include <cmath>

#include "game/garage/KL_VehicleUpgrade_Brake.hpp"
#include "game/garage/KL_VehicleUpgrade_Engine.hpp"
#include "game/garage/KL_VehicleUpgrade_Handling.hpp"
#include "game/garage/KL_VehicleUpgrade_NOS.hpp"
#include "game/garage/KL_VehicleUpgrade_Speed.hpp"
#include "tests/game/garage/garage_support.hpp"

using prefs::PlayerPrefs;

namespace {

// Checks how stored levels from 0 to 5 change a car's torque, brakes, speed, gears and handling.
// Most tests store levels under the car's object name, then make the car, because the levels are
// read during creation; others call the manager's upgrade methods on a car that already exists.
// Expected values come from the untouched template, from caps on the player handler, or from
// numbers worked out by hand. Storing a level after a car is made does not change it until it is
// initialised again, which the tests trigger by switching the object off and on.
class Upgrades : public garage_test::Garage {};

// The centre of mass relative to its parent, so moving the whole car does not affect it. The car
// must have a COM object, as there is no check for a missing one.
engine::Vector3 LocalCOM(engine::GameObject* root) {
    return root->GetComponent<vehicle::CarController>()->COM->transform().localPosition();
}

TEST_F(Upgrades, LevelZeroKeepsTheTemplateAndLevelFiveReachesEveryCap) {
    for (const char* name : {"Hatchback", "Supercar"}) {
        SCOPED_TRACE(name);
        // With no stored keys the first copy is made at level 0.
        PlayerPrefs::DeleteAll();
        const vehicle::CarController* tpl = Template(name);
        ASSERT_NE(tpl, nullptr);
        const engine::Vector3 templateCOM = tpl->COM->transform().localPosition();

        auto* fresh = RealCar(name);
        auto* car = fresh->GetComponent<vehicle::CarController>();
        EXPECT_EQ(car->additionalTorque, 0);
        // Exact equality is meant here: level 0 has to leave these numbers untouched, not merely
        // close.
        EXPECT_EQ(car->brakeTorque, tpl->brakeTorque);
        EXPECT_EQ(car->maxspeed, tpl->maxspeed);
        EXPECT_EQ(car->maxEngineRPM, tpl->maxEngineRPM);
        EXPECT_EQ(car->gearShiftUpRPM, tpl->gearShiftUpRPM);
        ASSERT_EQ(car->gears.size(), tpl->gears.size());
        for (size_t i = 0; i < car->gears.size(); ++i) {
            EXPECT_EQ(car->gears[i].maxSpeed, tpl->gears[i].maxSpeed);
            EXPECT_EQ(car->gears[i].targetSpeedForNextGear, tpl->gears[i].targetSpeedForNextGear);
        }
        EXPECT_EQ(LocalCOM(fresh), templateCOM);
        EXPECT_EQ(car->extraSteering, 0);
        EXPECT_FLOAT_EQ(car->steerHelperLinearVelStrength, tpl->steerHelperLinearVelStrength);
        EXPECT_TRUE(car->useNOS);   // every player car has its nitro from the first initialisation
        EXPECT_FALSE(tpl->useNOS);  // and it is the garage that switches it on

        const std::string root = std::string(name) + "(Clone)";
        // Stored between the two copies, so the first was made at level 0 and the second reads 5
        // for all four.
        for (const char* k : {"EngineLevel", "BrakeLevel", "HandlingLevel", "SpeedLevel"}) Store(root + k, 5);
        auto* top = RealCar(name);
        car = top->GetComponent<vehicle::CarController>();
        const auto* p = top->GetComponent<KL_PlayerHandler>();
        EXPECT_FLOAT_EQ(car->additionalTorque, p->maxAdditionalTorque);
        EXPECT_FLOAT_EQ(car->brakeTorque, p->maxBrakeTorque);
        EXPECT_FLOAT_EQ(car->maxspeed, p->maxSpeed);
        EXPECT_FLOAT_EQ(car->maxEngineRPM, p->maxRPM);
        // Compared in world space, so the result does not depend on which parents the two objects
        // have.
        EXPECT_LT(
            engine::Distance(car->COM->transform().position(), p->bestHandlingCOM->transform().position()),
            1e-5f);
        // Each handling level adds 0.05, so five add 0.25. The sum is held at 1 for templates that
        // start above 0.75.
        EXPECT_FLOAT_EQ(car->steerHelperLinearVelStrength,
                        engine::mathf::Clamp01(tpl->steerHelperLinearVelStrength + 0.25f));
        EXPECT_FLOAT_EQ(car->steerHelperAngularVelStrength,
                        engine::mathf::Clamp01(tpl->steerHelperAngularVelStrength + 0.25f));
        EXPECT_EQ(car->extraSteering, 1);
        // The top gear takes the whole rise.
        EXPECT_EQ(car->gears.back().maxSpeed,
                  static_cast<int>(tpl->gears.back().maxSpeed + (p->maxSpeed - tpl->maxspeed)));
        // The rise grows with the gear's position, and the first gear's share is zero.
        EXPECT_EQ(car->gears.front().maxSpeed, tpl->gears.front().maxSpeed);
    }
}

TEST_F(Upgrades, GearsAndShiftRpmFollowTheWorkedExample) {
    Store("Test(Clone)SpeedLevel", 3);
    auto* root = TestCar([](vehicle::CarController& c, KL_PlayerHandler& p) {
        c.maxspeed = 240;
        c.maxEngineRPM = 6500;
        c.gearShiftUpRPM = 6000;
        c.gears = {{3, 60, 50}, {2, 100, 90}, {1.5f, 140, 130}, {1.2f, 190, 180}, {1, 240, 230}};
        p.maxSpeed = 360;
        p.maxRPM = 7000;
    });
    auto* car = root->GetComponent<vehicle::CarController>();
    // Level 3 is three fifths of the way to the cap: 240 + 120 * 3/5 = 312 for speed, and 6500 +
    // 500 * 3/5 = 6800 for the engine limit.
    EXPECT_FLOAT_EQ(car->maxspeed, 312);
    EXPECT_FLOAT_EQ(car->maxEngineRPM, 6800);
    EXPECT_FLOAT_EQ(car->gearShiftUpRPM, 6180);
    // These figures match a top gear rise of 72 * 3/5 = 43.2, shared by position as 0, 10.8, 21.6,
    // 32.4 and 43.2, with the fraction cut off. The third gear gives 140 + 21.6 = 161.6, so 161,
    // and its shift target 130 + 21.6 = 151.6, so 151.
    const int tops[] = {60, 110, 161, 222, 283}, nexts[] = {50, 100, 151, 212, 273};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(car->gears[i].maxSpeed, tops[i]) << i;
        EXPECT_EQ(car->gears[i].targetSpeedForNextGear, nexts[i]) << i;
        // Upgrades move the speeds of a gear but leave its ratio alone.
        EXPECT_EQ(car->gears[i].ratio, (std::array<float, 5>{3, 2, 1.5f, 1.2f, 1})[i]);
    }
}

// A number as found in the prefs, and the level the car should end up with.
struct StoredCase {
    int stored;
    int level;
};
class StoredLevels : public Upgrades, public ::testing::WithParamInterface<StoredCase> {};

// Above 5 is ignored (a new car stays at 0); below 0 reads as 0, so no stat drops below the
// car's own and no price below the base.
TEST_P(StoredLevels, ReadIntoZeroToFive) {
    const StoredCase c = GetParam();
    for (const char* k : {"EngineLevel", "BrakeLevel", "HandlingLevel", "SpeedLevel"})
        Store(std::string("Test(Clone)") + k, c.stored);
    auto* root = TestCar();
    Frames(1);
    auto* m = ManagerOf(root);
    EXPECT_EQ(m->engineLevel, c.level);
    EXPECT_EQ(m->brakeLevel, c.level);
    EXPECT_EQ(m->handlingLevel, c.level);
    EXPECT_EQ(m->speedLevel, c.level);
    auto* car = root->GetComponent<vehicle::CarController>();
    // Extra steering is the level as a fraction of five, so a stored 2 gives 0.4 and a stored -3
    // gives 0, not a negative value.
    EXPECT_FLOAT_EQ(car->extraSteering, c.level / 5.0f);
    EXPECT_GE(car->steerHelperLinearVelStrength, 0.1f);
}
// 6 is the first value past the limit and 5 the last one accepted, so the pair pins the boundary.
INSTANTIATE_TEST_SUITE_P(Garage, StoredLevels,
                         ::testing::Values(StoredCase{7, 0}, StoredCase{6, 0}, StoredCase{-3, 0},
                                           StoredCase{5, 5}, StoredCase{2, 2}));

TEST_F(Upgrades, UpgradingAtFiveKeepsFiveAndStoresItAgain) {
    Store("Test(Clone)EngineLevel", 5);
    auto* root = TestCar([](vehicle::CarController&, KL_PlayerHandler& p) { p.maxAdditionalTorque = 300; });
    auto* m = ManagerOf(root);
    // The level is already in memory, so removing the key means a 5 found later can only have been
    // written by the upgrade call. The default of -1 tells a missing key from a stored 0.
    PlayerPrefs::DeleteKey("Test(Clone)EngineLevel");
    m->UpgradeEngine();
    Frames(1);
    EXPECT_EQ(m->engineLevel, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Test(Clone)EngineLevel", -1), 5);
    EXPECT_FLOAT_EQ(root->GetComponent<vehicle::CarController>()->additionalTorque, 300);
    // One level at a time from 0, stored at once.
    m->UpgradeBrake();
    EXPECT_EQ(PlayerPrefs::GetInt("Test(Clone)BrakeLevel", -1), 1);
}

TEST_F(Upgrades, ACapBelowTheCarsOwnValueNeverLowersIt) {
    auto* root = TestCar([](vehicle::CarController& c, KL_PlayerHandler& p) {
        c.brakeTorque = 3000;
        p.maxBrakeTorque = 2000;
        c.maxspeed = 240;
        p.maxSpeed = 200;
        c.maxEngineRPM = 7000;
        p.maxRPM = 6000;
    });
    auto* car = root->GetComponent<vehicle::CarController>();
    // A copy of the list, not a reference, so the later comparison sees the gears as they were
    // before the upgrades.
    const auto gears = car->gears;
    EXPECT_EQ(car->brakeTorque, 3000);
    Frames(1);
    // The brake upgrade takes the larger of the handler's cap and the car's own torque, here 3000
    // over 2000, so there is no room left to rise or fall.
    EXPECT_EQ(root->GetComponentInChildren<KL_VehicleUpgrade_Brake>()->maxBrake, 3000);
    auto* m = ManagerOf(root);
    for (int i = 0; i < 3; ++i) {
        m->UpgradeBrake();
        m->UpgradeSpeed();
    }
    EXPECT_EQ(car->brakeTorque, 3000);
    EXPECT_EQ(car->maxspeed, 240);
    EXPECT_EQ(car->maxEngineRPM, 7000);
    for (size_t i = 0; i < gears.size(); ++i) EXPECT_EQ(car->gears[i].maxSpeed, gears[i].maxSpeed);

    // The same with the level already stored when the car is made (the cap is read at every
    // initialisation).
    Store("Test(Clone)BrakeLevel", 3);
    Store("Test(Clone)SpeedLevel", 3);
    // Switching the object off and on runs the initialisation again on the same car.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(car->brakeTorque, 3000);
    EXPECT_EQ(car->maxspeed, 240);
}

TEST_F(Upgrades, AOneGearBoxTakesTheWholeRise) {
    Store("Test(Clone)SpeedLevel", 5);
    auto* root = TestCar([](vehicle::CarController& c, KL_PlayerHandler& p) {
        c.maxspeed = 240;
        c.gears = {{1, 240, 230}};
        p.maxSpeed = 360;
    });
    auto* car = root->GetComponent<vehicle::CarController>();
    // The only gear is both first and last. It gets the full 120, to 360 and 350, where the first
    // of several gears would get nothing; sharing by position over count minus one would divide by
    // zero here.
    EXPECT_EQ(car->gears[0].maxSpeed, 360);
    EXPECT_EQ(car->gears[0].targetSpeedForNextGear, 350);
}

TEST_F(Upgrades, MissingPiecesSkipTheirStep) {
    // No centre-of-mass object and no marker: the centre of mass stays, the rest applies.
    Store("Test(Clone)HandlingLevel", 2);
    auto* root = TestCar([](vehicle::CarController& c, KL_PlayerHandler& p) {
        engine::Destroy(c.COM.Get());
        // The reference is cleared along with the object, so the field is already empty when the
        // creation steps run.
        c.COM.Reset();
        p.bestHandlingCOM.Reset();
    });
    Frames(1);
    auto* car = root->GetComponent<vehicle::CarController>();
    EXPECT_FLOAT_EQ(car->extraSteering, 0.4f);
    // The test car keeps the controller's default strength, so a bare controller supplies the
    // starting value for the sum below.
    const float plainLinear = engine::CreateGameObject("Plain")
                                  ->AddComponent<vehicle::CarController>()
                                  ->steerHelperLinearVelStrength;
    EXPECT_FLOAT_EQ(car->steerHelperLinearVelStrength, engine::mathf::Clamp01(plainLinear + 2 * 0.05f));

    // Upgrades with no car to act on: nothing rises, nothing is stored.
    PlayerPrefs::DeleteAll();
    // This parent has no car controller or player handler. Its name would begin the stored keys,
    // which is why "LoneEngineLevel" is looked for below.
    auto* lone = engine::CreateGameObject("Lone");
    auto* m = engine::CreateGameObject("Upgrades", &lone->transform())
                  ->AddComponent<KL_VehicleUpgrade_UpgradeManager>();
    m->SetUp();
    m->Initialize();
    m->UpgradeEngine();
    m->UpgradeBrake();
    m->UpgradeHandling();
    m->UpgradeSpeed();
    m->UpgradeNOS();
    Frames(1);
    // Levels are not negative, so a sum of zero means that each of the four is zero.
    EXPECT_EQ(m->engineLevel + m->brakeLevel + m->handlingLevel + m->speedLevel, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("LoneEngineLevel"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LoneSpeedLevel"));

    // A manager without its children skips the missing ones.
    auto* bare = engine::CreateGameObject("Bare")->AddComponent<KL_VehicleUpgrade_UpgradeManager>();
    bare->Initialize();
    bare->UpgradeEngine();
    bare->UpgradeNOS();
    Frames(1);
    EXPECT_EQ(bare->engineLevel, 0);
    EXPECT_FALSE(bare->nosState);
}

TEST_F(Upgrades, ShowingACarAgainDoesNotDriftItsHandling) {
    Store("Sedan(Clone)HandlingLevel", 2);
    auto* root = RealCar("Sedan");
    const engine::Vector3 first = LocalCOM(root);
    // The template still holds the unmoved position, which shows that the first showing did shift
    // it.
    const engine::Vector3 tplCOM = Template("Sedan")->COM->transform().localPosition();
    EXPECT_NE(first, tplCOM);  // two fifths of the way to the marker
    for (int i = 0; i < 3; ++i) {
        root->SetActive(false);
        Frames(1);
        root->SetActive(true);
        Frames(1);
        // Were the default taken again from the moved position, each showing would cover another
        // two fifths of the remaining distance: 0.4, then 0.64, then 0.784 of the way. Staying at
        // the first position shows that the original default is kept.
        EXPECT_LT(engine::Distance(LocalCOM(root), first), 1e-6f) << "showing " << i + 2;
    }
}

}  // namespace

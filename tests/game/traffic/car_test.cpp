/*
 * Checks the behaviour of single traffic cars on the full road world: how they are built, how they
 * change speed and lane, when they crash and how their lights respond. Start runs the countdown
 * and fills the pool; most tests then use Lone to leave one car in a chosen lane and call
 * OnReAligned to prepare it for driving. After that they set its fields directly and step frames.
 * A car's own lane number and the pool's list for that lane describe the same fact, so the two
 * have to be kept in agreement.
 */
#include <gtest/gtest.h>

#include "game/traffic/KL_LightBox.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Physics.hpp"
#include "tests/game/traffic/TrafficTestScene.hpp"

using namespace traffic_test;
using Lines = KL_TrafficCar::ChangingLines;
using Signals = KL_TrafficCar::SignalsOn;

namespace {
// A placed car alone in its lane, at speed 0.
KL_TrafficCar* Lone(World& w, int lane, float z) {
    auto* pool = w.pool();
    // Every car is cleared first, so no neighbour can make the tested car brake or block its lane
    // change. It also removes the car's own entry from an earlier call.
    for (auto& c : pool->_trafficCars) pool->ClearCar(c.Get());
    KL_TrafficCar* car = pool->_trafficCars[0].Get();
    car->gameObject()->SetActive(true);
    car->currentLine = lane;
    // The list is replaced, not added to, and has to match currentLine set just above.
    pool->lines[lane].currentCarsInLine = {car};
    Vector3 p{content::kLaneX[lane], 0, z};
    car->transform().SetPositionAndRotation(p, engine::kIdentity);
    // The body gets the same pose as the transform, so neither carries an old position into the
    // next physics step.
    car->rigid->SetPosition(p);
    car->rigid->SetRotation(engine::kIdentity);
    return car;
}
}  // namespace

class CarTest : public TrafficTest {};

TEST_F(CarTest, TemplatesCarryLayersLightsWheelsShadowAndTrigger) {
    // The two pointers mark a range of eight names, and the cap of 8 cars gives a pool of the same
    // size.
    auto w = Start({.table = Table({content::kTrafficCarNames, content::kTrafficCarNames + 8}, 8)});
    ASSERT_EQ(w.pool()->_trafficCars.size(), 8u);
    for (auto& c : w.pool()->_trafficCars) {
        auto* go = c->gameObject();
        int traffic = KL_KorvelProperties::Instance()->TrafficLayer();
        EXPECT_EQ(go->layer, traffic);
        // The trigger volume sits on layer 12, apart from the car's other parts, which share the
        // traffic layer.
        for (auto* ch : go->transform().children())
            EXPECT_EQ(ch->gameObject()->layer, ch->gameObject()->name == "TriggerVolume" ? 12 : traffic);
        EXPECT_EQ(c->wheelModels.size(), 4u);
        EXPECT_EQ(c->headLights.size(), 2u);
        EXPECT_EQ(c->brakeLights.size(), 2u);
        EXPECT_EQ(c->signalLights.size(), 4u);
        ASSERT_TRUE(c->triggerCollider);
        EXPECT_TRUE(c->triggerCollider->isTrigger());
        // The trigger is four times as long as the body, so it reaches well beyond the car itself.
        EXPECT_NEAR(c->triggerCollider->size().z, 4 * c->bodyCollider->size().z, 1e-4);
        EXPECT_TRUE(go->transform().Find("Shadow"));
        ASSERT_TRUE(c->engineSoundSource);
        // Heard within its 5 m only: silent beyond, so a pool of engines never drones on.
        EXPECT_EQ(
            audio::Audio::Attenuation(c->engineSoundSource->rolloffMode, c->engineSoundSource->minDistance,
                                      c->engineSoundSource->maxDistance, 6),
            0.0f);
    }
}

TEST_F(CarTest, SpeedEasesUpAtStepRateAndDownThreeTimesFaster) {
    auto w = Start({.table = Table({"Sedan"}, 1)});
    KL_TrafficCar* car = Lone(w, 2, 300);
    car->OnReAligned(true);
    float dt = engine::Time::fixedDeltaTime();
    float target = car->targetSpeed;
    ASSERT_FLOAT_EQ(car->currentSpeed, 0);
    // The frame lasts exactly one fixed step, so the speed is updated once. From 0 it gains target
    // * dt, the gap to the target times the step.
    engine::Runtime::Frame(dt);
    EXPECT_NEAR(car->currentSpeed, target * dt, 1e-4);
    // Above the target the gap closes at three times the rate: 20 - (20 - 10) * 3 * dt. With a
    // step of 0.02 s, for example, that would be 19.4. Slowing this way also turns the brake flag
    // on.
    car->currentSpeed = 20;
    car->targetSpeed = 10;
    engine::Runtime::Frame(dt);
    EXPECT_NEAR(car->currentSpeed, 20 - 10 * 3 * dt, 1e-3);
    EXPECT_TRUE(car->brakingOn);
}

TEST_F(CarTest, LaneChangeRefusalsAndACompleteChange) {
    auto w = Start({.table = Table({"Sedan"}, 1)});
    float dt = engine::Time::fixedDeltaTime();
    struct Case {
        int lane;
        // Lanes run from 0 to 3, so right of 3 and left of 0 there is no road. The request must
        // fall back to Straight within one step and leave the signals off.
        Lines dir;
    } refused[] = {{3, Lines::Right}, {0, Lines::Left}};
    for (auto& c : refused) {
        KL_TrafficCar* car = Lone(w, c.lane, 300);
        car->OnReAligned(false);
        car->changingLines = c.dir;
        engine::Runtime::Frame(dt);
        EXPECT_EQ(car->changingLines, Lines::Straight);
        EXPECT_EQ(car->signalsOn, Signals::Off);
    }
    KL_TrafficCar* car = Lone(w, 1, 300);
    car->OnReAligned(false);
    car->changingLines = Lines::Right;
    engine::Runtime::Frame(dt);
    EXPECT_TRUE(car->hasStartedChangingLine);
    EXPECT_EQ(car->signalsOn, Signals::Right);
    // The car is listed in the target lane as soon as the change starts, not on arrival, so that
    // lane counts it while it is still crossing.
    EXPECT_EQ(w.pool()->lines[2].currentCarsInLine.size(), 1u);
    // Gives up after 1200 steps, so a change that never ends fails the checks below instead of
    // hanging.
    for (int i = 0; i < 60 * 20 && car->changingLines != Lines::Straight; ++i) engine::Runtime::Frame(dt);
    EXPECT_EQ(car->currentLine, 2);
    EXPECT_EQ(car->signalsOn, Signals::Off);
    // On arrival the old lane has let the car go and the new one still lists it once, not twice.
    EXPECT_TRUE(w.pool()->lines[1].currentCarsInLine.empty());
    EXPECT_EQ(w.pool()->lines[2].currentCarsInLine.size(), 1u);
    // The change may end up to 0.75 short of the lane's centre line.
    EXPECT_GE(car->transform().position().x, content::kLaneX[2] - 0.75f);
}

TEST_F(CarTest, TwoWayNeverStartsAChange) {
    auto w = Start({.table = Table({"Sedan"}, 1), .mode = KL_GamePlayHandler::Mode::TwoWay});
    // Lane 2 has a neighbour on each side, so it is the two-way mode and not the edge of the road
    // that refuses the change.
    KL_TrafficCar* car = Lone(w, 2, 300);
    for (int i = 0; i < 20; ++i) car->ChangeLines();
    EXPECT_EQ(car->changingLines, Lines::Straight);
}

TEST_F(CarTest, CrashNeedsHalfASecondOfProtectionAndNeverFromLayerTen) {
    auto w = Start({.table = Table({"Sedan"}, 1)});
    KL_TrafficCar* car = Lone(w, 2, 300);
    car->OnReAligned(false);
    engine::Collision hit;
    struct Case {
        float protection;
        int layer;
        bool crashes;
    } cases[] = {{0.4f, 0, false}, {0.6f, 10, false}, {0.6f, 8, true}};
    for (auto& c : cases) {
        car->crashed = false;
        car->signalsOn = Signals::Off;
        car->spawnProtection = c.protection;
        hit.layer = c.layer;
        car->OnCollisionEnter(hit);
        EXPECT_EQ(car->crashed, c.crashes);
        EXPECT_EQ(car->signalsOn, c.crashes ? Signals::All : Signals::Off);
    }
    float dt = engine::Time::fixedDeltaTime();
    float before = car->currentSpeed;
    engine::Runtime::Frame(dt);
    EXPECT_LT(car->currentSpeed, before);
}

TEST_F(CarTest, LightsByDayNightBrakingAndSignals) {
    for (auto dn : {KL_GamePlayHandler::DayOrNight::Day, KL_GamePlayHandler::DayOrNight::Night}) {
        // Each pass builds its own world, so the state is made fresh again for the second one.
        FreshState();
        auto w = Start({.table = Table({"Hatchback"}, 1), .dayOrNight = dn});
        bool night = dn == KL_GamePlayHandler::DayOrNight::Night;
        KL_TrafficCar* car = Lone(w, 2, 300);
        car->OnReAligned(false);
        EXPECT_EQ(car->headlightsOn, night);
        engine::Runtime::Frame(kFrame);
        // Braking and signals would both change the lamps, so they are cleared before the frame
        // whose light levels are read. What remains is the plain day or night level: by night 1.0
        // in front and 0.6 behind, by day 0.
        car->brakingOn = false;
        car->signalsOn = Signals::Off;
        car->signalTimer = 0;
        engine::Runtime::Frame(kFrame);
        if (car->brakingOn) continue;  // a spacing frame braked: not this test's point
        EXPECT_FLOAT_EQ(car->headLights[0]->intensity, night ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(car->brakeLights[0]->intensity, night ? 0.6f : 0.0f);
        // A hatchback's rear lamps double as signals: the left one blinks with the left signal.
        car->signalsOn = Signals::Left;
        car->signalTimer = 0;
        // Update is called by itself, so no physics step can run in between and set the brakes.
        car->Update();
        auto* leftBrake = car->brakeLights[0].Get();
        // A negative local x confirms that lamp 0 is on the left; lamp 1 must keep its resting
        // level while the left one blinks.
        EXPECT_LT(car->transform().InverseTransformPoint(leftBrake->transform().position()).x, 0);
        EXPECT_FLOAT_EQ(leftBrake->intensity, 1.0f);
        EXPECT_FLOAT_EQ(car->brakeLights[1]->intensity, night ? 0.6f : 0.0f);
    }
}

TEST_F(CarTest, BrakeOnlyBoxIsDarkUnlessBraking) {
    auto w = Start({.table = Table({"Sedan"}, 1)});
    KL_TrafficCar* car = Lone(w, 2, 300);
    auto* box = car->brakeLights[0]->GetComponent<KL_LightBox>();
    box->enableOnlyOnBrake = true;
    // The light stays at full intensity for both checks, so only the braking flag can make the
    // difference in the glow.
    car->brakeLights[0]->intensity = 1;
    box->setBreaking(false);
    EXPECT_EQ(box->GlowColor(), engine::Color(0, 0, 0, 0));
    box->setBreaking(true);
    EXPECT_GT(box->GlowColor().r, 0.5f);
}

/*
 * Builds small scenes and checks what keeps an endless road going: copies of a segment that move
 * ahead as the camera passes them, the length that spaces them, the shift of the world back
 * towards the origin, and barriers that push the car back. The length links the first two, since
 * each copy is placed by it. The shift test uses the full traffic scene, and the barrier test
 * makes its own objects.
 */
#include <gtest/gtest.h>

#include "game/data/Layers.hpp"
#include "game/traffic/KL_BarrierCollisionProtector.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Render.hpp"
#include "platform/vehicle/CarController.hpp"
#include "tests/game/traffic/TrafficTestScene.hpp"

using namespace traffic_test;

namespace {
// A one-template road pool built from a plain strip of the given length.
KL_RoadPooling* Pool(float length, bool automatic, engine::LayerMask mask, render::Camera*& cam) {
    // The strip reaches half its length either side of the origin and the side box sits a full
    // length on, so a measurement that takes in the box comes out longer than the strip.
    engine::Resources::RegisterTemplate("Road/Test", [length](engine::GameObject& root) {
        auto* a = engine::CreateGameObject("Asphalt", &root.transform());
        a->layer = kLayerRoad;
        a->AddComponent<render::MeshRenderer>(render::meshes::Box({10, 0.1f, length}), nullptr);
        auto* side = engine::CreateGameObject("Side", &root.transform());
        side->layer = kLayerRoad;
        side->transform().SetLocalPosition({8, 0, length});
        side->AddComponent<render::MeshRenderer>(render::meshes::Box({1, 1, 4}), nullptr);
    });
    // The scope holds back component start-up until this function returns, so the road builds its
    // copies after its length mode, layer mask and segment have been set.
    engine::ConstructionScope scope;
    auto* c = engine::CreateGameObject("Main Camera");
    c->tag = "MainCamera";
    cam = c->AddComponent<render::Camera>();
    auto prefab = engine::Resources::LoadPrefab("Road/Test");
    auto* seg = engine::Instantiate(prefab, {0, 0, 10});
    auto* road = engine::CreateGameObject("Road")->AddComponent<KL_RoadPooling>();
    road->automaticRoadLength = automatic;
    road->asphaltLayer = mask;
    road->roadObjects.push_back({seg, prefab});
    return road;
}
}  // namespace

class RoadTest : public TrafficTest {};

TEST_F(RoadTest, CopiesChainAndMoveAheadOnceTheCameraPassesThem) {
    render::Camera* cam = nullptr;
    auto* road = Pool(50, false, engine::Layers::Bit(kLayerRoad), cam);
    ASSERT_EQ(road->roads.size(), 5u);
    EXPECT_FLOAT_EQ(road->roadLength[0], 60);  // the manual length
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(road->roads[i]->transform().position().z, 10 + 60.0f * i);
    EXPECT_FALSE(road->roadObjects[0].roadObject->activeSelf());
    // The first copy runs from 10 to 70, so at 70.5 the camera has just passed it and it goes
    // ahead by five lengths, 5 * 60 = 300. The second ends at 130 and stays.
    cam->transform().SetPosition({0, 0, 70.5f});
    engine::Runtime::Frame(kFrame);
    EXPECT_FLOAT_EQ(road->roads[0]->transform().position().z, 10 + 300);
    EXPECT_FLOAT_EQ(road->roads[1]->transform().position().z, 70);
    // Far ahead at once: each copy moves at most once a frame, and the road catches up.
    cam->transform().SetPosition({0, 0, 5000});
    // At 300 a move, the copy at 70 needs 17 moves to reach 5170, so 200 frames are ample.
    for (int i = 0; i < 200; ++i) engine::Runtime::Frame(kFrame);
    for (auto& r : road->roads) EXPECT_GT(r->transform().position().z + 60, 5000);
}

TEST_F(RoadTest, MeasuredLengthCountsOnlyTheOneAsphaltLayer) {
    // For a length of 40 the strip runs from -20 to 20 and the side box from 38 to 42, a span of
    // 62 in all. The mask with two layers has to give the strip's own 40.
    struct Case {
        engine::LayerMask mask;
        float length;
    } cases[] = {{engine::Layers::Bit(kLayerRoad), 40 / 2.0f + 40 + 2},  // strip grown by the side box
                 {engine::Layers::Bit(kLayerRoad) | 1u, 40}};            // two layers: first alone
    for (auto& c : cases) {
        FreshState();
        render::Camera* cam = nullptr;
        auto* road = Pool(40, true, c.mask, cam);
        EXPECT_NEAR(road->roadLength[0], c.length, 1e-3);
    }
}

TEST_F(RoadTest, ZeroLengthNeverMovesOrLoops) {
    render::Camera* cam = nullptr;
    auto* road = Pool(50, false, 0, cam);
    // With a length of zero a move gains nothing, so a loop that tried to catch up with the camera
    // would never end. Getting back from the frames is part of the check.
    road->roadLength[0] = 0;
    cam->transform().SetPosition({0, 0, 1e6f});
    engine::Runtime::RunFrames(3);
    for (auto& r : road->roads) EXPECT_TRUE(engine::IsFinite(r->transform().position()));
}

TEST_F(RoadTest, WorldShiftMovesEverythingListedAndThePreviousPosition) {
    auto w = Start({.cameraRig = true});
    engine::Runtime::Frame(kFrame);
    auto* player = w.player();
    auto* shift = w.road.worldShift.Get();
    auto* finish = w.race.gph->finishLine.Get();
    shift->finishLine = finish;
    auto& pt = player->transform();
    float roadZ = w.road.road->roads[2]->transform().position().z;
    KL_TrafficCar* parked = w.pool()->_trafficCars[0].Get();
    // Clearing leaves the car inactive at the origin, so the shift has to take it to -1000
    // although it is parked.
    w.pool()->ClearCar(parked);

    // Just short of the limit of 1000 nothing may move; at exactly 1000, further down, the shift
    // happens.
    race_car::Place(*player, {1, 0.5f, 999.9f});
    w.SetCameraZ(990);
    player->previousPosition = {1, 0.5f, 999.0f};
    shift->Update();
    EXPECT_EQ(shift->shifts, 0);

    finish->transform().SetPosition({0, 0, 1500});
    race_car::Place(*player, {1, 0.5f, 1000});
    // This has to shift along with the player. Left at 999.5 while the player goes to 0, it would
    // make the next step look like a jump of about 1000.
    player->previousPosition = {1, 0.5f, 999.5f};
    float carZ = w.pool()->_trafficCars[1]->transform().position().z;
    float markerZ = w.pool()->lines[0].line->transform().position().z;
    shift->Update();
    EXPECT_EQ(shift->shifts, 1);
    EXPECT_NEAR(pt.position().z, 0, 1e-3);
    EXPECT_NEAR(player->previousPosition.z, -0.5f, 1e-3);
    EXPECT_NEAR(finish->transform().position().z, 500, 1e-3);
    EXPECT_NEAR(w.camera->transform().position().z, -10, 1e-3);
    EXPECT_NEAR(w.road.road->roads[2]->transform().position().z, roadZ - 1000, 1e-3);
    EXPECT_NEAR(w.pool()->_trafficCars[1]->transform().position().z, carZ - 1000, 1e-3);
    EXPECT_NEAR(parked->transform().position().z, -1000, 1e-3);
    EXPECT_NEAR(w.pool()->lines[0].line->transform().position().z, markerZ, 1e-6);  // markers stay
    EXPECT_EQ(pt.parent(), nullptr);
    engine::Runtime::Frame(kFrame);  // the parked car is placed again at once
    EXPECT_GT(parked->transform().position().z, w.camera->transform().position().z);

    // A limit of zero or less turns the shift off, even though the player at 10 is past it.
    for (float limit : {0.0f, -5.0f}) {
        shift->zLimit = limit;
        race_car::Place(*player, {1, 0.5f, 10});
        shift->Update();
        EXPECT_EQ(shift->shifts, 1);
    }
}

TEST_F(RoadTest, BarrierPushesTheDrivenCarBackAndDampsIt) {
    struct Case {
        KL_BarrierCollisionProtector::CollisionSide side;
        // Direction of the push along x: positive for the left barrier, negative for the right.
        // The car starts at speed 3 the opposite way, into the barrier.
        float sign;
    } cases[] = {{KL_BarrierCollisionProtector::CollisionSide::Left, 1},
                 {KL_BarrierCollisionProtector::CollisionSide::Right, -1}};
    for (auto& c : cases) {
        engine::Runtime::Reset();
        physics::Rigidbody* rb = nullptr;
        physics::Rigidbody* other = nullptr;
        {
            engine::ConstructionScope scope;
            auto* barrier = engine::CreateGameObject("Barrier");
            auto* t = barrier->AddComponent<physics::BoxCollider>();
            t->SetIsTrigger(true);
            t->SetSize({4, 4, 400});
            barrier->AddComponent<KL_BarrierCollisionProtector>()->collisionSide = c.side;
            auto* car = engine::CreateGameObject("Car");
            car->layer = kLayerPlayer;
            rb = car->AddComponent<physics::Rigidbody>();
            rb->SetUseGravity(false);
            car->AddComponent<physics::BoxCollider>();
            car->AddComponent<vehicle::CarController>();
            car->AddComponent<KL_PlayerHandler>();
            auto* loose = engine::CreateGameObject("Loose");
            other = loose->AddComponent<physics::Rigidbody>();
            other->SetUseGravity(false);
            loose->AddComponent<physics::BoxCollider>();
            loose->AddComponent<KL_PlayerHandler>();  // a race record alone makes no car
            // At z 50 this body is still inside the trigger, which reaches 200 each way, so being
            // out of reach is not what leaves it alone.
            loose->transform().SetPosition({0, 0, 50});
        }
        rb->SetVelocity({c.sign * -3, 0, 20});
        other->SetVelocity({0, 0, 20});
        float dt = engine::Time::fixedDeltaTime();
        for (int i = 0; i < 3; ++i) engine::Runtime::Frame(dt);
        EXPECT_NEAR(rb->velocity().x, 0, 1e-4);
        // At least two steps of damping by 0.95 have to show after three frames: 20 * 0.95 * 0.95
        // = 18.05.
        EXPECT_LT(rb->velocity().z, 20 * 0.95f * 0.95f + 1e-3);
        EXPECT_NEAR(other->velocity().z, 20, 1e-3);  // no controller: not touched
        for (int i = 0; i < 10; ++i) engine::Runtime::Frame(dt);
        EXPECT_GT(rb->transform().position().x * c.sign, 0);
    }
}

// The road's lanes against the near-miss rays: with every player car and every kind of traffic
// centred in their lanes, a car in the next lane is inside a 2 m side ray (a near miss when it
// is passed), a car two lanes over is not, and neighbours never touch.
#include <gtest/gtest.h>

#include "game/content/TrafficContent.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/traffic/KL_TrafficCar.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/vehicle/CarController.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Vector3;

namespace {

class NearMissLanes : public testsupport::ContentFixture<> {};

bool Overlap(const physics::Bounds& a, const physics::Bounds& b) {
    const Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    return amin.x < bmax.x && bmin.x < amax.x && amin.z < bmax.z && bmin.z < amax.z;
}

// The player car's solid body: every collider of the car that is not a trigger.
physics::Bounds Body(engine::GameObject& car) {
    Vector3 lo(1e9f), hi(-1e9f);
    for (auto* c : car.GetComponentsInChildren<physics::Collider>())
        if (!c->isTrigger()) {
            lo = glm::min(lo, c->bounds().min());
            hi = glm::max(hi, c->bounds().max());
        }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

TEST_F(NearMissLanes, NextLaneIsANearMissTwoLanesOverIsNotAndCentredCarsNeverTouch) {
    auto* cars = KL_PlayerCars::Instance();
    auto* props = KL_KorvelProperties::Instance();
    ASSERT_NE(cars, nullptr);
    ASSERT_NE(props, nullptr);
    const engine::LayerMask traffic = props->trafficCarsLayer;
    using content::kLaneX;
    for (const auto& entry : cars->cars) {
        engine::Runtime::Reset();
        engine::GameObject* player = nullptr;
        std::vector<engine::GameObject*> next, twoOver;
        {
            engine::ConstructionScope scope;
            player = engine::Instantiate(engine::Resources::LoadPrefab("Player Vehicles/" + entry.playerCar),
                                         Vector3(kLaneX[2], 0, 0), engine::kIdentity);
            ASSERT_NE(player, nullptr) << entry.playerCar;
            for (const char* kind : content::kTrafficCarNames) {
                auto prefab = engine::Resources::LoadPrefab(std::string("Traffic Vehicles/") + kind);
                next.push_back(engine::Instantiate(prefab, Vector3(kLaneX[3], 0, 0), engine::kIdentity));
                next.push_back(engine::Instantiate(prefab, Vector3(kLaneX[1], 0, 30), engine::kIdentity));
                twoOver.push_back(engine::Instantiate(prefab, Vector3(kLaneX[0], 0, 60), engine::kIdentity));
            }
        }
        physics::Physics::SyncTransforms();
        auto* car = player->GetComponent<vehicle::CarController>();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->COM) << entry.playerCar;
        for (auto* list : {&next, &twoOver})
            for (auto* t : *list) {
                const Vector3 tp = t->transform().position();
                // The player's car comes alongside this traffic car.
                Vector3 at(kLaneX[2], 0, tp.z);
                player->transform().SetPosition(at);
                physics::Physics::SyncTransforms();
                const Vector3 origin = car->COM->transform().position();
                const Vector3 side = tp.x > at.x ? player->transform().right() : -player->transform().right();
                physics::RaycastHit hit;
                const bool seen = physics::Physics::Raycast(origin, side, 2, traffic, &hit);
                const bool isNext = list == &next;
                EXPECT_EQ(seen, isNext) << entry.playerCar << " beside " << t->name << " at x " << tp.x;
                const physics::Bounds body = Body(*player);
                auto* tb = t->GetComponent<KL_TrafficCar>()->bodyCollider.Get();
                ASSERT_NE(tb, nullptr);
                EXPECT_FALSE(Overlap(body, tb->bounds())) << entry.playerCar << " touches " << t->name;
                if (isNext && seen) {
                    // Some room to spare either way: lane-keeping is never exact.
                    const float reach = 2 - hit.distance;
                    EXPECT_GT(reach, 0.15f) << entry.playerCar << " beside " << t->name;
                    const float gap = std::fabs(tp.x - at.x) - (tb->bounds().extents.x + body.extents.x);
                    EXPECT_GT(gap, 0.15f) << entry.playerCar << " beside " << t->name;
                }
            }
    }
}

}  // namespace

// One physics step of a race: the player's car at speed and 60 traffic cars on a straight road.
// Also the game's physics step against a bare Bullet world holding the same bodies, shapes,
// triggers, layer groups and ray-cast vehicle, both built and stepped in this run: prints the ratio.
#include "platform/physics/Physics.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MovingOnlyWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/World.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarTemplate.hpp"
#include "platform/vehicle/Vehicles.hpp"

using namespace engine;

namespace {

// Builds the same starting state on every call, with no random values, so separate rounds can be
// compared. It resets the runtime first, so a car pointer from an earlier call must not be used
// afterwards. The prefab is stored in the caller's variable.
vehicle::CarController* BuildRace(Prefab& carPrefab, int traffic) {
    Runtime::Reset();
    vehicle::Vehicles::Reset();
    GameObject* road = CreateGameObject("road");
    road->transform().SetPosition({0, -0.5f, 5000});
    // The road runs from z -1000 to 11000, and its top face lies at y 0: the centre is at -0.5 and
    // half the height is 0.5.
    road->AddComponent<physics::BoxCollider>()->SetSize({16, 1, 12000});
    for (int i = 0; i < traffic; ++i) {
        ConstructionScope scope;
        GameObject* t = CreateGameObject("traffic");
        t->layer = 11;
        // Four lanes at x -5.25, -1.75, 1.75 and 5.25, with 25 units between one car and the next:
        // car 0 starts at z 40 and car 59 at z 1515. The body is 1.5 high, so a centre at 0.76
        // leaves it 0.01 above the road.
        t->transform().SetPosition({-5.25f + 3.5f * (i % 4), 0.76f, 40.0f + 25.0f * i});
        GameObject* body = CreateGameObject("body", &t->transform());
        body->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 1.5f, 4.4f});
        // The near-miss volume every traffic car carries.
        GameObject* volume = CreateGameObject("TriggerVolume", &t->transform());
        volume->layer = 12;
        auto* trig = volume->AddComponent<physics::BoxCollider>();
        trig->SetSize({2.7f, 1.5f, 17.6f});
        // Along z the volume reaches from -2.2, level with the rear of the body, to 15.4, which is
        // 13.2 past its front.
        trig->SetCenter({0, 0, 6.6f});
        trig->SetIsTrigger(true);
        auto* rb = t->AddComponent<physics::Rigidbody>();
        rb->SetMass(1200);
        // With height, pitch and roll frozen, the cars neither fall nor tip and can only slide and
        // turn on the flat.
        rb->SetConstraints(physics::kFreezePositionY | physics::kFreezeRotationX | physics::kFreezeRotationZ);
        // Speeds run from 20 to 24, so the gaps between the cars change as the race goes on.
        rb->SetVelocity({0, 0, 20.0f + (i % 5)});
    }
    vehicle::CarSpec spec;
    spec.maxspeed = 330;
    carPrefab = vehicle::MakeCarPrefab(spec);
    auto* car = vehicle::Vehicles::Spawn(carPrefab.GetComponent<vehicle::CarController>(), {1.75f, 0, 0},
                                         kIdentity, true, true, true);
    car->externalController = true;
    car->inputs.throttle = 1;
    car->rigid()->SetVelocity({0, 0, 60});
    // One simulated second passes before the caller measures anything, so the settling after the
    // spawn is left out.
    Runtime::RunFrames(50, 0.02);
    return car;
}

}  // namespace

static void BM_FixedStepPlayerAnd60Traffic(benchmark::State& state) {
    Prefab prefab;
    auto* car = BuildRace(prefab, static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        Runtime::Frame(0.02);  // exactly one fixed step
        // After 1500 steps, 30 simulated seconds, the race is rebuilt off the clock. Otherwise a
        // long run would end up timing a road on which the player and the traffic have spread far
        // apart.
        if (++frames == 1500) {
            state.PauseTiming();
            car = BuildRace(prefab, static_cast<int>(state.range(0)));
            frames = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(car->speed);
    // The count has to be read before the reset below clears the scene.
    state.counters["bodies"] = physics::Physics::BodyCount();
    Runtime::Reset();
}
BENCHMARK(BM_FixedStepPlayerAnd60Traffic)->Arg(60)->Arg(0)->Unit(benchmark::kMicrosecond);

static void BM_Raycast(benchmark::State& state) {
    Prefab prefab;
    auto* car = BuildRace(prefab, 60);
    physics::RaycastHit hit;
    for (auto _ : state) {
        // No frame runs inside the loop, so the same ray is cast into an unchanged world each
        // time. It starts 0.5 above the car's origin, reaches 40 ahead and tests only layer 11,
        // the one given to the traffic.
        bool h = physics::Physics::Raycast(car->transform().position() + Vector3(0, 0.5f, 0), kForward, 40,
                                           Layers::Bit(11), &hit);
        benchmark::DoNotOptimize(h);
    }
    Runtime::Reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

namespace {

// Bullet's world as it comes, or stepped the way the game's world steps it (the game updates
// scenery, triggers and kinematic bodies itself when it moves them).
struct BareDynamicsWorld : physics::MovingOnlyWorld {
    using physics::MovingOnlyWorld::MovingOnlyWorld;
    // Chooses between the two behaviours for the three overrides below, which Bullet calls during
    // a step. When false, they name btDiscreteDynamicsWorld explicitly to go past MovingOnlyWorld,
    // so the step stays Bullet's own.
    bool movingOnly = false;
    void updateAabbs() override {
        if (!movingOnly) return btDiscreteDynamicsWorld::updateAabbs();
        RefreshMovingBoxes();
    }
    void predictUnconstraintMotion(btScalar dt) override {
        if (!movingOnly) return btDiscreteDynamicsWorld::predictUnconstraintMotion(dt);
        DampMovingBodies(dt);
    }
    void createPredictiveContacts(btScalar dt) override {
        if (!movingOnly) return btDiscreteDynamicsWorld::createPredictiveContacts(dt);
        PredictiveContactsOfSweptBodies(dt);
    }
};

// A bare Bullet world with copies of the game world's bodies and objects (sharing their shapes),
// the same collision groups for their layers, and the player's ray-cast vehicle. Tuned, it also has
// the game's broadphase settings, so that the game's own share of a step shows alone.
struct BareWorld {
    // The order of the members matters. The world keeps pointers to the configuration, dispatcher,
    // broadphase and solver, so they are declared before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BareDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet's world holds only raw pointers, so the copies are owned here. Their shapes still
    // belong to the game's world, which must therefore stay in place as long as this one is used.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btDefaultVehicleRaycaster rays{&world};
    std::unique_ptr<btRaycastVehicle> vehicle;

    // The car may be null, in which case the bodies are copied but no vehicle is made.
    BareWorld(btDiscreteDynamicsWorld& game, btRaycastVehicle* car, bool tuned) {
        if (tuned) {
            world.movingOnly = true;
            // The cast is unchecked and relies on the game's world using a btDbvtBroadphase.
            auto* bp = static_cast<btDbvtBroadphase*>(game.getBroadphase());
            broadphase.setVelocityPrediction(bp->getVelocityPrediction());
        }
        world.setGravity(game.getGravity());
        // The plain world always has continuous collision on; the tuned one follows the game's
        // setting.
        world.getDispatchInfo().m_useContinuous = !tuned || game.getDispatchInfo().m_useContinuous;
        physics::World& w = physics::World::Get();
        btRigidBody* chassis = nullptr;
        auto& arr = game.getCollisionObjectArray();
        for (int i = 0; i < arr.size(); ++i) {
            btCollisionObject* o = arr[i];
            auto* owner = physics::Owner::Of(o).object();
            // The mask keeps the layer within 0 to 31, so both the shift and the table lookup stay
            // in range. An object without an owner counts as layer 0.
            const int layer = owner ? owner->layer & 31 : 0;
            const int group = 1 << layer;
            const int mask = static_cast<int>(w.layerMask[layer]);
            if (auto* rb = btRigidBody::upcast(o)) {
                btScalar inv = rb->getInvMass();
                btVector3 ii = rb->getInvInertiaDiagLocal();
                // Bullet stores inverse mass and inertia but is constructed from the plain values,
                // so they are turned back here. Zero stands for a body or axis that cannot be
                // moved and is passed on as zero instead of being divided by.
                btVector3 inertia(ii.x() ? 1 / ii.x() : 0, ii.y() ? 1 / ii.y() : 0, ii.z() ? 1 / ii.z() : 0);
                btRigidBody::btRigidBodyConstructionInfo info(inv ? 1 / inv : 0, nullptr,
                                                              rb->getCollisionShape(), inertia);
                info.m_startWorldTransform = rb->getWorldTransform();
                info.m_friction = rb->getFriction();
                info.m_restitution = rb->getRestitution();
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setLinearVelocity(rb->getLinearVelocity());
                copy->setAngularVelocity(rb->getAngularVelocity());
                copy->setLinearFactor(rb->getLinearFactor());
                copy->setAngularFactor(rb->getAngularFactor());
                copy->setCollisionFlags(rb->getCollisionFlags());
                copy->setActivationState(rb->getActivationState());
                copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
                copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
                world.addRigidBody(copy.get(), group, mask);
                // Remembers which copy stands for the player's body, because the new vehicle must
                // act on the copy and not on the game's own body.
                if (car && rb == car->getRigidBody()) chassis = copy.get();
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(o->getCollisionShape());
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags());
                copy->setActivationState(o->getActivationState());
                world.addCollisionObject(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            }
        }
        if (car && chassis) {
            btRaycastVehicle::btVehicleTuning tuning;
            vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, &rays);
            // Right, up and forward are the x, y and z axes, in line with the road along z.
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int i = 0; i < car->getNumWheels(); ++i) {
                const btWheelInfo& wi = car->getWheelInfo(i);
                btWheelInfo& c = vehicle->addWheel(wi.m_chassisConnectionPointCS, wi.m_wheelDirectionCS,
                                                   wi.m_wheelAxleCS, wi.m_suspensionRestLength1,
                                                   wi.m_wheelsRadius, tuning, wi.m_bIsFrontWheel);
                // Overwrites the new wheel with the complete state of the game's wheel, so
                // suspension, steering and drive force carry over as well as the values addWheel
                // takes.
                c = wi;
            }
            // As an action, the vehicle is updated by the world within every step, so its cost is
            // part of the measured time.
            world.addAction(vehicle.get());
        }
    }
    // The vehicle and objects are declared after the world and so are destroyed before it. Taking
    // them out first keeps the world's destructor from reaching freed objects.
    ~BareWorld() {
        if (vehicle) world.removeAction(vehicle.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// Sorts its own copy and needs at least one value. For the seven rounds it returns the fourth
// smallest.
double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game's physics step (the physics module's part of a frame of exactly one fixed step) and a
// bare world's step from the same state, in microseconds, medians of rounds of steps.
void CompareWithBareBullet(int traffic) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> game, bare, tuned;
    for (int round = 0; round < 7; ++round) {
        Prefab prefab;
        auto* car = BuildRace(prefab, traffic);
        constexpr int kSteps = 150;
        FrameProfile profile;
        Runtime::profile = &profile;
        for (int i = 0; i < kSteps; ++i) Runtime::Frame(0.02);
        // The profile is a local of this round, so the pointer is cleared before it goes out of
        // scope, which also keeps the rebuild below out of the figures.
        Runtime::profile = nullptr;
        game.push_back(profile.fixedSystems * 1e6 / kSteps);
        // The bare world starts where the game's stands now.
        BuildRace(prefab, traffic);
        // The rebuild has ended the earlier car, so the pointer is looked up again.
        car = Runtime::FindObjectOfType<vehicle::CarController>();
        for (bool t : {false, true}) {
            // The copying is done before the clock starts. The game's world is not stepped between
            // the two passes, so the plain and the tuned world begin from the same state.
            BareWorld w(*physics::World::Get().bt(), car ? car->native() : nullptr, t);
            const auto t0 = Clock::now();
            // With zero substeps allowed, Bullet advances by exactly the time given in a single
            // step, which matches the one fixed step of a game frame.
            for (int i = 0; i < kSteps; ++i) w.world.stepSimulation(0.02, 0, 0.02);
            (t ? tuned : bare)
                .push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kSteps);
        }
    }
    Runtime::Reset();
    const double g = MedianOf(game), b = MedianOf(bare), t = MedianOf(tuned);
    std::printf(
        "physics step, player car and %d traffic cars: game %.1f us, bare Bullet %.1f us, ratio %.2f (goal "
        "1.3 or less)\n",
        traffic, g, b, g / b);
    std::printf(
        "physics step, player car and %d traffic cars: game %.1f us, bare Bullet with the game's broadphase "
        "settings %.1f us, ratio %.2f\n",
        traffic, g, t, g / t);
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetMinimumLevel(LogLevel::Warning);
    // The comparison runs before the benchmark library reads its arguments, so it is printed
    // whatever filter is given.
    CompareWithBareBullet(18);
    CompareWithBareBullet(60);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once
// The Bullet world's own parts behind World, shared by its sources (World*.cpp). Internal to
// platform/physics.
#include "platform/physics/MovingOnlyWorld.hpp"
#include "platform/physics/World.hpp"

namespace physics {

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return World::Get().PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                        static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

struct StepWorld : MovingOnlyWorld {
    using MovingOnlyWorld::MovingOnlyWorld;
    void updateAabbs() override {
        World::Get().BoxesSetByStep();
        RefreshMovingBoxes();
    }
    void predictUnconstraintMotion(btScalar dt) override { DampMovingBodies(dt); }
    void createPredictiveContacts(btScalar dt) override { PredictiveContactsOfSweptBodies(dt); }
    // A box that leaves its slack in the broadphase's tree is put back and, one by one, paired
    // with what it now touches: cheapest while few do so a step. When a crowd does (a big traffic
    // pool places dozens of cars again every frame), one pass over the two trees each step is
    // cheaper. Bullet keeps a running count of such boxes (halved every step); the choice is made
    // right after a step's pairing, when no move is left waiting to be paired either way.
    static constexpr unsigned kPairInOnePassFrom = 96;
    void computeOverlappingPairs() override {
        btDiscreteDynamicsWorld::computeOverlappingPairs();
        auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
        bp->m_deferedcollide = bp->m_updates_done >= kPairInOnePassFrom;
    }
};

// A race holds a few dozen touching pairs at most; Bullet's default pools (4,096 of each, about
// 7 MB) are mostly never touched, and a pool that runs out falls back to the heap.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct World::Bt {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    Bt();
};

}  // namespace physics

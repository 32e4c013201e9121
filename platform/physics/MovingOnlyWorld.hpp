#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace physics {

// A Bullet world whose static and kinematic things (scenery, triggers, kinematic bodies) only move
// when the game moves them, and every such move updates their box at once: the step refreshes only
// the moving bodies' boxes, and the scenery settles in the broadphase's tree of things at rest. The
// moving bodies are kept apart, in the world's order, so a step does not look at every piece of
// scenery. The game's world steps this way; the physics benchmark's bare world can, to compare.
struct MovingOnlyWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        movingStale_ = true;
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        movingStale_ = true;
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void addRigidBody(btRigidBody* b) override {
        movingStale_ = true;
        btDiscreteDynamicsWorld::addRigidBody(b);
    }
    void addRigidBody(btRigidBody* b, int group, int mask) override {
        movingStale_ = true;
        btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
    }
    void removeRigidBody(btRigidBody* b) override {
        movingStale_ = true;
        btDiscreteDynamicsWorld::removeRigidBody(b);
    }

    // Objects were put in the world's list by hand.
    void ObjectsAdded() { movingStale_ = true; }

  protected:
    void RefreshMovingBoxes() {
        if (movingStale_) {
            movingStale_ = false;
            moving_.clear();
            for (int i = 0; i < m_collisionObjects.size(); ++i)
                if (!m_collisionObjects[i]->isStaticOrKinematicObject())
                    moving_.push_back(m_collisionObjects[i]);
        }
        for (btCollisionObject* o : moving_)
            if (!o->isStaticOrKinematicObject()) updateSingleAabb(o);
    }
    // Without swept boxes the pose a moving body would reach is not needed before the step moves it.
    void DampMovingBodies(btScalar dt) {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (!b->isStaticOrKinematicObject())
                b->applyDamping(dt), b->setInterpolationWorldTransform(b->getWorldTransform());
        }
    }
    // Predictive contacts come only from bodies with a swept-motion threshold (none of ours: the
    // world sweeps fast bodies itself); for the others Bullet would work out a pose and drop it.
    void PredictiveContactsOfSweptBodies(btScalar dt) {
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0)
                createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, dt);
            else
                m_nonStaticRigidBodies[i]->setHitFraction(1);
        }
    }

  private:
    std::vector<btCollisionObject*> moving_;
    bool movingStale_ = true;  // something came or went: the world's order may have changed
};

}  // namespace physics

/*
 * Builds small scenes of boxes, bodies and triggers, runs them through real engine frames, and
 * checks ray hits, motion and the contact reports their components receive. One frame is one fixed
 * step of 0.02 s, so most expected values can be worked out by hand from speed, mass and gravity.
 * A Recorder on an object logs its reports in order, and tests read that log after the frames have
 * run. The runtime, gravity and the layer matrix are global, so the fixture sets them up afresh
 * for each test.
 */
#include "platform/physics/Physics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace engine;
using namespace physics;

namespace {

// A step of 0.02 s; the expected speeds and distances below use the same figure.
constexpr double kFrame = 1.0 / 50.0;  // one fixed step per frame

// Records every report its object receives.
class Recorder : public Component {
  public:
    // The other object's name is copied, so an entry can still be read after that object is
    // destroyed. Trigger entries carry an empty Collision, because a trigger report has no contact
    // data.
    struct Entry {
        std::string what;
        std::string other;
        Collision col;
    };
    std::vector<Entry> log;
    // The name logged is that of the object on the far side of the contact, not the one that holds
    // this Recorder.
    void OnCollisionEnter(const Collision& c) override { log.push_back({"enter", c.gameObject->name, c}); }
    void OnCollisionStay(const Collision& c) override { log.push_back({"stay", c.gameObject->name, c}); }
    void OnCollisionExit(const Collision& c) override { log.push_back({"exit", c.gameObject->name, c}); }
    // The leading t keeps trigger reports apart from collision reports while both share one log,
    // which preserves the order between them.
    void OnTriggerEnter(Collider& o) override { log.push_back({"tenter", o.gameObject()->name, {}}); }
    void OnTriggerStay(Collider& o) override { log.push_back({"tstay", o.gameObject()->name, {}}); }
    void OnTriggerExit(Collider& o) override { log.push_back({"texit", o.gameObject()->name, {}}); }
    // The whole word has to match, so counting "enter" leaves out "tenter".
    int Count(const std::string& w) const {
        int n = 0;
        for (auto& e : log) n += e.what == w;
        return n;
    }
    // Returns null if nothing matches. The pointer leads into the vector, so it holds only until
    // another report is logged; read it before running more frames.
    const Entry* First(const std::string& w) const {
        for (auto& e : log)
            if (e.what == w) return &e;
        return nullptr;
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        Physics::ResetLayerCollisions();
        // Some tests switch gravity off. Setting it here, before each test, is what keeps that
        // from reaching the next one.
        Physics::SetGravity({0, -9.81f, 0});
    }
    void TearDown() override {
        Runtime::Reset();
        Physics::ResetLayerCollisions();
    }

    // Without a Rigidbody the box is fixed scenery; Body turns it into a moving one. Size is the
    // full extent, so a box at z 5 with depth 1 has its near face at 4.5.
    static GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0,
                           bool trigger = false) {
        // The scope stays open until the function returns, so layer, position, size and trigger
        // flag are all set before it closes.
        ConstructionScope scope;
        GameObject* go = CreateGameObject(name);
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return go;
    }
    // Often called after the object's collider already exists; the new body then has to take that
    // collider over.
    static Rigidbody* Body(GameObject* go, float mass, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return rb;
    }
};

TEST_F(PhysicsTest, RaycastReturnsNearestHitInMask) {
    Box("near", {0, 0, 5}, {2, 2, 1}, 8);
    Box("far", {0, 0, 10}, {2, 2, 1}, 9);
    Box("ignored", {0, 0, 3}, {2, 2, 1}, Layers::kIgnoreRaycast);
    // A null name means no hit. The default mask passes over "ignored" at 2.5 and finds "near" at
    // 4.5, whereas kAll does take the closer box.
    struct Case {
        LayerMask mask;
        const char* expect;
        float distance;
    } cases[] = {
        {Layers::kDefaultRaycast, "near", 4.5f},
        {Layers::Bit(9), "far", 9.5f},
        {Layers::Bit(8) | Layers::Bit(9), "near", 4.5f},
        {Layers::kAll, "ignored", 2.5f},
        {Layers::Bit(3), nullptr, 0},
    };
    for (auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, c.mask, &hit);
        ASSERT_EQ(got, c.expect != nullptr) << c.mask;
        if (!got) continue;
        EXPECT_EQ(hit.gameObject()->name, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        // The ray starts at the origin and runs along z, so the hit's z equals its distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4);
        EXPECT_FALSE(hit.isTrigger);
    }
    // Too short a ray reaches nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, Layers::Bit(8), nullptr));
}

// The race road is one long box; the single-precision build of Bullet misses rays on it, which is
// why the game builds against the double-precision one.
TEST_F(PhysicsTest, RaycastHitsALongRoadAnywhere) {
    // The box reaches from z -1000 to 19000 and from x -20 to 20, with its top at y 0. The rays
    // start 0.6 above it, some of them close to the edges and far from the centre.
    Box("road", {0, -0.5f, 9000}, {40, 1, 20000});
    for (float z : {-900.0f, 0.0f, 1.3f, 4321.5f, 18900.0f}) {
        for (float x : {-19.0f, -0.78f, 0.78f, 19.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 0.6f, z}, {0, -1, 0}, 1.0f, Layers::kAll, &hit))
                << x << "," << z;
            EXPECT_NEAR(hit.distance, 0.6f, 1e-4);
        }
    }
}

TEST_F(PhysicsTest, RaycastReportsTriggersUnlessAskedNotTo) {
    Box("trigger", {0, 0, 4}, {2, 2, 1}, 0, true);
    Box("wall", {0, 0, 8}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, &hit));
    EXPECT_EQ(hit.gameObject()->name, "trigger");
    EXPECT_TRUE(hit.isTrigger);
    // With triggers ignored the ray carries on to the wall behind instead of ending at the
    // trigger.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, &hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "wall");
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].distance, all[1].distance);
    // Layers and triggers filter every hit of the list too, bodies by each of their colliders.
    GameObject* car = Box("car", {0, 0, 12}, {2, 2, 1}, 6);
    GameObject* roof = Box("roof", {0, 0, 14}, {2, 2, 1}, 7);
    // Parented before the body is added, so one body ends up with two colliders on different
    // layers.
    roof->transform().SetParent(&car->transform());
    Body(car, 1, false);
    // Puts a space after every name, which is why the expected strings end in one.
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::string out;
        for (auto& h : hits) out += h.gameObject()->name + " ";
        return out;
    };
    // Hits come sorted by distance: near faces at 3.5, 7.5, 11.5 and 13.5.
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll)), "trigger wall car roof ");
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50, Layers::Bit(0))), "trigger wall ");
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, QueryTriggers::Ignore)),
              "wall car roof ");
    // The mask is tested against the layer of the collider's own object. The body's object is on
    // layer 6, yet a mask of layer 7 still finds the roof.
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50, Layers::Bit(7))), "roof ");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::Bit(7), &hit));
    EXPECT_EQ(hit.gameObject(), roof);
}

TEST_F(PhysicsTest, ChildCollidersFormOneBodyAndReportIt) {
    GameObject* car;
    {
        // The parent, both children and the body are put together inside one scope, so the body is
        // built from a complete tree.
        ConstructionScope scope;
        car = CreateGameObject("car");
        car->transform().SetPosition({0, 5, 0});
        GameObject* front = CreateGameObject("front", &car->transform());
        front->transform().SetLocalPosition({0, 0, 1});
        front->layer = 7;
        front->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        GameObject* back = CreateGameObject("back", &car->transform());
        back->transform().SetLocalPosition({0, 0, -1});
        back->AddComponent<SphereCollider>()->SetRadius(0.5f);
        Body(car, 100, false);
    }
    auto* rb = car->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->colliders().size(), 2u);
    // Centre of mass from the volumes: the box is bigger than the sphere, so it leans forward.
    EXPECT_GT(rb->centerOfMass().z, 0.0f);
    EXPECT_LT(rb->centerOfMass().z, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 10}, {0, 0, -1}, 50, Layers::Bit(7), &hit));
    EXPECT_EQ(hit.gameObject()->name, "front");
    EXPECT_EQ(hit.rigidbody, rb);
    // A hit names two objects: gameObject() is the one with the collider, while transform()
    // belongs to the body that carries it.
    EXPECT_EQ(hit.transform()->gameObject(), car);
    ASSERT_TRUE(Physics::Raycast({0, 5, -10}, {0, 0, 1}, 50, Layers::Bit(0), &hit));
    EXPECT_EQ(hit.gameObject()->name, "back");
    // The sphere's surface is at z -1 - 0.5 = -1.5, which is 8.5 from the start at -10.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    const float m = 4, dt = 0.02f;
    struct Case {
        ForceMode mode;
        // With mass 4 and a push of 10, the speed gained is 0.05 for Force, 0.2 for Acceleration,
        // 2.5 for Impulse and 10 for VelocityChange. The first two are spread over the step and so
        // contain dt; Force and Impulse are divided by the mass.
        float dv;
    } cases[] = {
        {ForceMode::Force, 10 / m * dt},
        {ForceMode::Acceleration, 10 * dt},
        {ForceMode::Impulse, 10 / m},
        {ForceMode::VelocityChange, 10},
    };
    for (auto& c : cases) {
        // Clears the box of the previous case, which would otherwise overlap the new one at the
        // origin. Pointers from that case are dead after this.
        Runtime::Reset();
        GameObject* go = Box("b", {0, 0, 0}, {1, 1, 1});
        Rigidbody* rb = Body(go, m, false);
        rb->SetAngularDrag(0);
        rb->AddForce({10, 0, 0}, c.mode);
        Runtime::Frame(kFrame);
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4) << static_cast<int>(c.mode);
        // The step updates the speed first and then moves by the new speed, so the body has
        // already travelled dv * dt after one frame.
        EXPECT_NEAR(go->transform().position().x, c.dv * dt, 1e-4);
    }
}

TEST_F(PhysicsTest, DragConstraintsAndGravity) {
    GameObject* a = Box("a", {0, 10, 0}, {1, 1, 1});
    Rigidbody* ra = Body(a, 1);
    ra->SetConstraints(kFreezePositionY | kFreezeRotationX | kFreezeRotationZ);
    ra->SetDrag(2);
    ra->SetVelocity({10, 0, 0});
    // A strong twist about a frozen axis must have no effect, while the small one about y is free
    // to act.
    ra->AddTorque({100, 0, 0}, ForceMode::Impulse);
    ra->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    Runtime::Frame(kFrame);
    // Drag takes away drag * dt of the speed in a step: 10 * (1 - 0.04) = 9.6.
    EXPECT_NEAR(ra->velocity().x, 10 * (1 - 2 * 0.02f), 1e-4);  // drag
    EXPECT_FLOAT_EQ(a->transform().position().y, 10);           // frozen height despite gravity
    EXPECT_FLOAT_EQ(ra->angularVelocity().x, 0);
    // Angular drag is not set here, so this also pins its default of 0.05: 1 * (1 - 0.001) =
    // 0.999.
    EXPECT_NEAR(ra->angularVelocity().y, 1 * (1 - 0.05f * 0.02f), 1e-4);

    GameObject* b = Box("b", {5, 10, 0}, {1, 1, 1});
    Rigidbody* rbb = Body(b, 1);
    Runtime::RunFrames(50, kFrame);  // one second of free fall
    EXPECT_NEAR(rbb->velocity().y, -9.81f, 0.01f);
    // Stepping speed before position falls slightly further than the formula: 9.81 * 0.0004 * (50
    // * 51 / 2) is about 5.00 m against 4.905, which the tolerance covers.
    EXPECT_NEAR(b->transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
}

TEST_F(PhysicsTest, TeleportAndKinematicBodiesFollowTheirObjects) {
    GameObject* a = Box("a", {0, 0, 0}, {1, 1, 1});
    Rigidbody* ra = Body(a, 1, false);
    ra->SetVelocity({0, 0, 5});
    Runtime::Frame(kFrame);
    a->transform().SetPosition({100, 0, 0});  // game code moves it
    Runtime::Frame(kFrame);
    EXPECT_NEAR(a->transform().position().x, 100, 1e-4);
    EXPECT_NEAR(ra->velocity().z, 5, 1e-4);  // the teleport keeps the speed
    // Between steps a ray finds a body where it was just put, not where it stood.
    ra->SetPosition({-40, 0, 0});
    ra->SetRotation(AngleAxis(90, {0, 1, 0}));
    RaycastHit moved;
    EXPECT_TRUE(Physics::Raycast({-40, 5, 0}, {0, -1, 0}, 10, Layers::kAll, &moved));
    EXPECT_EQ(moved.gameObject(), a);
    // One step at 5 m/s had carried the body to z 0.1, so this ray goes through the place it has
    // just left.
    EXPECT_FALSE(Physics::Raycast({100, 5, 0.1f}, {0, -1, 0}, 10, Layers::kAll, &moved));
    // Moving the transform, not the body, has to be seen by a ray just as soon, before any frame
    // runs.
    a->transform().SetPosition({-60, 0, 0});
    EXPECT_TRUE(Physics::Raycast({-60, 5, 0}, {0, -1, 0}, 10, Layers::kAll, &moved));
    Runtime::Frame(kFrame);
    EXPECT_NEAR(a->transform().position().x, -60, 1e-4);

    GameObject* k = Box("k", {0, 0, 10}, {1, 1, 1});
    Rigidbody* rk = Body(k, 1);
    rk->SetIsKinematic(true);
    // The object is moved by hand, 0.1 a frame, ending at 10 + 10 * 0.1 = 11; the body has to
    // follow it there.
    for (int i = 1; i <= 10; ++i) {
        k->transform().SetPosition({0, 0, 10 + i * 0.1f});
        Runtime::Frame(kFrame);
    }
    EXPECT_NEAR(rk->position().z, 11, 1e-4);
    // Body left gravity switched on, so it is the kinematic flag that keeps the height at 0.
    EXPECT_NEAR(k->transform().position().y, 0, 1e-6);  // no gravity on a kinematic body
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, 50, Layers::kAll, &hit));
    EXPECT_EQ(hit.gameObject(), k);
}

TEST_F(PhysicsTest, OneEnterPerHitWithTheImpulseOfTheHit) {
    // The top of the ground is at y 0, so a unit cube at rest has its centre at 0.5.
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20}, 5);
    auto* groundRec = ground->AddComponent<Recorder>();
    GameObject* crate;
    Recorder* crateRec;
    Rigidbody* rb;
    {
        ConstructionScope scope;
        crate = CreateGameObject("crate");
        crate->layer = 3;
        crate->transform().SetPosition({0, 5.5f, 0});
        // The collider sits on a child and the body on its parent, so the test can tell which of
        // the two objects receives a report.
        GameObject* shell = CreateGameObject("shell", &crate->transform());
        shell->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        rb = Body(crate, 2);
        // Without rotation the crate lands flat and stays flat, which keeps the hit to one clean
        // stop.
        rb->SetConstraints(kFreezeRotation);
        crateRec = crate->AddComponent<Recorder>();
    }
    auto* shellRec = crate->transform().Find("shell")->gameObject()->AddComponent<Recorder>();
    Runtime::RunFrames(100, kFrame);  // a 5 m drop, then at rest

    ASSERT_EQ(crateRec->Count("enter"), 1);
    EXPECT_EQ(groundRec->Count("enter"), 1);
    EXPECT_EQ(shellRec->Count("enter"), 1);  // the collider's object and the body's object both hear it
    EXPECT_EQ(crateRec->Count("exit"), 0);
    // A 5 m fall takes about sqrt(2 * 5 / 9.81) = 1.01 s, some 50 of the 100 frames, which leaves
    // more than 40 at rest.
    EXPECT_GT(crateRec->Count("stay"), 40);
    const auto* e = crateRec->First("enter");
    EXPECT_EQ(e->other, "ground");
    EXPECT_EQ(e->col.layer, 5);
    EXPECT_GE(e->col.contactCount, 1);
    // Falling 5 m gives about 9.9 m/s; stopping 2 kg takes m·v (plus one step of gravity).
    float v = Magnitude(e->col.relativeVelocity);
    EXPECT_NEAR(v, std::sqrt(2 * 9.81f * 5), 0.3f);
    // At 9.9 m/s that is about 19.8 + 0.39 = 20.2, with a tenth of m·v allowed either way.
    EXPECT_NEAR(e->col.impulseMagnitude, 2 * v + 2 * 9.81f * 0.02f, 0.1f * 2 * v);
    EXPECT_GT(e->col.impulse.y, 0.9f * 2 * v);  // pushes the crate up
    const auto* ge = groundRec->First("enter");
    // The ground is told of the collider's object, the shell, and not of the crate that owns the
    // body.
    EXPECT_EQ(ge->other, "shell");
    // The same hit seen from the other side: the impulse on the ground points down.
    EXPECT_LT(ge->col.impulse.y, -0.9f * 2 * v);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // Resting: each stay carries the weight, m·g·dt.
    EXPECT_NEAR(crateRec->log.back().col.impulseMagnitude, 2 * 9.81f * 0.02f, 0.05f);

    // Lifting it off ends the contact with one exit.
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 5, 0});
    // Five steps at 5 m/s lift the crate 0.5 m, clear of the ground.
    Runtime::RunFrames(5, kFrame);
    EXPECT_EQ(crateRec->Count("exit"), 1);
    EXPECT_EQ(groundRec->Count("exit"), 1);
    EXPECT_EQ(crateRec->Count("enter"), 1);
}

TEST_F(PhysicsTest, TriggerEnterStayExit) {
    // The gate covers z 9 to 11. A unit car overlaps it while its centre is between 8.5 and 11.5,
    // which at 10 m/s lasts about 15 steps.
    GameObject* gate = Box("gate", {0, 0, 10}, {4, 4, 2}, 0, true);
    auto* gateRec = gate->AddComponent<Recorder>();
    GameObject* car = Box("car", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Body(car, 1, false);
    auto* carRec = car->AddComponent<Recorder>();
    rb->SetVelocity({0, 0, 10});
    // Three seconds carry the car to z 30, far enough past the gate for the exit to be logged.
    Runtime::RunFrames(150, kFrame);
    EXPECT_EQ(gateRec->Count("tenter"), 1);
    EXPECT_EQ(gateRec->Count("texit"), 1);
    EXPECT_GT(gateRec->Count("tstay"), 5);
    EXPECT_EQ(carRec->Count("tenter"), 1);
    EXPECT_EQ(carRec->Count("texit"), 1);
    EXPECT_EQ(gateRec->First("tenter")->other, "car");
    EXPECT_TRUE(carRec->First("enter") == nullptr);  // a trigger never pushes
    EXPECT_NEAR(rb->velocity().z, 10, 1e-4);
    // Order: enter, stays, exit.
    EXPECT_EQ(gateRec->log.front().what, "tenter");
    EXPECT_EQ(gateRec->log.back().what, "texit");
}

TEST_F(PhysicsTest, LayerMatrixLetsBodiesPassThrough) {
    Physics::SetGravity({0, 0, 0});
    Physics::SetLayerCollision(3, 5, false);
    // The matrix is symmetric: the pair was set as (3, 5) and is read back as (5, 3).
    EXPECT_FALSE(Physics::GetLayerCollision(5, 3));
    Box("wall", {0, 0, 10}, {4, 4, 1}, 5);
    Box("wall2", {0, 0, 30}, {4, 4, 1}, 6);
    GameObject* ball = Box("ball", {0, 0, 0}, {1, 1, 1}, 3);
    Rigidbody* rb = Body(ball, 1, false);
    auto* rec = ball->AddComponent<Recorder>();
    rb->SetVelocity({0, 0, 20});
    Runtime::RunFrames(150, kFrame);
    float z = ball->transform().position().z;
    EXPECT_GT(z, 20.0f);  // through the first wall, stopped by the second
    // The second wall's near face is at 29.5 and the ball reaches 0.5 ahead of its centre, so it
    // should stop near 29.0. Unstopped, 150 frames at 20 m/s would take it to 60.
    EXPECT_LT(z, 29.1f);
    ASSERT_EQ(rec->Count("enter"), 1);
    EXPECT_EQ(rec->First("enter")->other, "wall2");
}

TEST_F(PhysicsTest, FastBodiesDoNotTunnelThroughThinWalls) {
    Physics::SetGravity({0, 0, 0});
    // In one step 400 / 3.6 = 111 m/s covers 2.2 m and 250 m/s covers 5 m, while the wall is 0.5 m
    // thick. A body checked only at the end of each step could be in front of the wall once and
    // behind it the next time.
    struct Case {
        Vector3 size;
        float speed;
    } cases[] = {{{1.8f, 1.4f, 4.5f}, 400 / 3.6f}, {{0.3f, 0.3f, 0.3f}, 400 / 3.6f}, {{1, 1, 1}, 250}};
    for (auto& c : cases) {
        Runtime::Reset();
        Box("wall", {0, 0, 50}, {10, 10, 0.5f});
        GameObject* car = Box("car", {0, 0, 0}, c.size);
        Rigidbody* rb = Body(car, 1500, false);
        rb->SetVelocity({0, 0, c.speed});
        Runtime::RunFrames(60, kFrame);
        EXPECT_LT(car->transform().position().z, 50.0f) << c.size.x << " at " << c.speed;
        // The body must have lost its forward speed as well; a position short of the wall alone
        // would not show that it was stopped.
        EXPECT_LT(rb->velocity().z, 1.0f);
    }
}

TEST_F(PhysicsTest, WorldShiftMovesBodiesWithoutFalseContacts) {
    GameObject* road = Box("road", {0, -0.5f, 0}, {20, 1, 400});
    GameObject* box = Box("box", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* rb = Body(box, 10);
    rb->SetConstraints(kFreezeRotation);
    auto* rec = box->AddComponent<Recorder>();
    Runtime::RunFrames(20, kFrame);
    // The box is sliding when the world shifts, so its speed has to survive the shift as well as
    // its contact.
    rb->SetVelocity({0, 0, 5});
    Runtime::RunFrames(5, kFrame);
    ASSERT_EQ(rec->Count("enter"), 1);
    float zBefore = box->transform().position().z;
    float vBefore = rb->velocity().z;
    // Road and box are moved together by the same offset, so their position relative to each other
    // does not change.
    Physics::ShiftOrigin({&road->transform(), &box->transform()}, {0, 0, -150});
    Runtime::RunFrames(1, kFrame);
    // The shift takes 150 off z, and the one frame after it adds the usual vBefore * dt.
    EXPECT_NEAR(box->transform().position().z, zBefore - 150 + vBefore * 0.02f, 0.01f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    // The contact has to carry on across the shift. A second enter, or an exit, would tell the
    // game about a hit that did not happen.
    EXPECT_EQ(rec->Count("enter"), 1);
    EXPECT_EQ(rec->Count("exit"), 0);
}

// Scenery, triggers and kinematic bodies that stood still for a long while still report at once
// when the game moves them, and so does a trigger riding on a moving body.
TEST_F(PhysicsTest, ThingsTheGameMovesReportAfterStandingStill) {
    Physics::SetGravity({0, 0, 0});
    GameObject* probe = Box("probe", {0, 0, 0}, {1, 1, 1});
    Body(probe, 1, false);
    auto* probeRec = probe->AddComponent<Recorder>();
    GameObject* wall = Box("wall", {0, 0, -20}, {1, 1, 1});
    GameObject* gate = Box("gate", {20, 0, 0}, {2, 2, 2}, 0, true);
    auto* gateRec = gate->AddComponent<Recorder>();
    GameObject* mover = Box("mover", {-20, 0, 0}, {1, 1, 1});
    Body(mover, 1)->SetIsKinematic(true);
    // A body driving past a post, its sensor reaching out sideways over it.
    GameObject* post = Box("post", {4, 0, 40}, {1, 1, 1});
    auto* postRec = post->AddComponent<Recorder>();
    GameObject* rider;
    {
        ConstructionScope scope;
        rider = CreateGameObject("rider");
        rider->transform().SetPosition({0, 0, 30});
        rider->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        GameObject* sensor = CreateGameObject("sensor", &rider->transform());
        auto* s = sensor->AddComponent<BoxCollider>();
        // The sensor reaches from x -5 to 5 and so covers the post at x 4, while the rider's own
        // box ends at 0.5.
        s->SetSize({10, 1, 2});
        s->SetIsTrigger(true);
        Body(rider, 1, false);
    }
    auto* riderRec = rider->AddComponent<Recorder>();
    // Bullet can put bodies at rest to sleep. The empty logs checked next also show that nothing
    // touched at the start.
    Runtime::RunFrames(100, kFrame);  // two seconds at rest
    EXPECT_TRUE(probeRec->log.empty());
    EXPECT_TRUE(gateRec->log.empty());

    rider->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // The wall's face comes to z -0.5, exactly where the probe's face is.
    wall->transform().SetPosition({0, 0, -1.0f});  // now touching the probe
    Runtime::RunFrames(3, kFrame);
    wall->transform().SetPosition({0, 0, -20});
    gate->transform().SetPosition({0, 0, 0});  // over the probe
    Runtime::RunFrames(3, kFrame);
    gate->transform().SetPosition({10, 0, 0});
    for (int i = 1; i <= 40; ++i) {  // the kinematic body through the gate, a metre a step
        // The gate covers x 9 to 11, so the mover overlaps it with its centre at 9, 10 and 11,
        // enough for an enter, a stay and then an exit.
        mover->transform().SetPosition({-20.0f + i, 0, 0});
        Runtime::Frame(kFrame);
    }
    // The rider has been moving for 3 + 3 + 40 + 30 = 76 frames, which is 15.2 m, to z 45.2. Its
    // sensor is clear of the post from 41.5 on.
    Runtime::RunFrames(30, kFrame);  // the rider is long past the post

    // Reduces a log to its changes of phase for one other object by skipping a report equal to the
    // last word written. For example tenter, tstay, tstay, texit becomes " tenter tstay texit". An
    // object that entered twice would show up as a longer string.
    auto phases = [](const Recorder* r, const std::string& other) {
        std::string out;
        for (auto& e : r->log)
            if (e.other == other && (out.empty() || out.substr(out.rfind(' ') + 1) != e.what))
                out += " " + e.what;
        return out;
    };
    EXPECT_EQ(phases(probeRec, "wall"), " enter stay exit");
    EXPECT_EQ(phases(probeRec, "gate"), " tenter tstay texit");
    EXPECT_EQ(phases(gateRec, "probe"), " tenter tstay texit");
    EXPECT_EQ(phases(gateRec, "mover"), " tenter tstay texit");
    EXPECT_EQ(phases(postRec, "sensor"), " tenter tstay texit");
    EXPECT_EQ(phases(riderRec, "post"), " tenter tstay texit");
    EXPECT_EQ(riderRec->Count("enter"), 0);  // the body itself passes beside the post
}

// A scene's scenery, laid out row after row, enters the world together: rays and bodies meet every
// piece at once, and pieces that go before anything looked leave nothing behind.
TEST_F(PhysicsTest, SceneryBuiltInOneGoIsAllThereAndPiecesThatLeaveAreGone) {
    constexpr int kRows = 12, kColumns = 25;
    std::vector<GameObject*> pieces;
    {
        // One scope around both loops, so the 300 pieces are released as a single batch and not
        // one at a time.
        ConstructionScope scope;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                GameObject* go = CreateGameObject("piece");
                go->transform().SetPosition({c * 3.0f, 0, r * 3.0f});
                go->AddComponent<BoxCollider>();
                pieces.push_back(go);
            }
    }
    // No frame or ray has run yet, so these pieces leave before the world has been asked for
    // anything. One in seven is switched off and another one in seven is destroyed.
    for (size_t i = 0; i < pieces.size(); i += 7) pieces[i]->SetActive(false);
    // The entry is set to null because the object no longer exists.
    for (size_t i = 3; i < pieces.size(); i += 7) Runtime::DestroyImmediate(pieces[i]), pieces[i] = nullptr;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Turns the index back into a place: piece 30 is column 5 of row 1, at x 15 and z 3.
        Vector3 at{static_cast<float>(i % kColumns) * 3, 5, static_cast<float>(i / kColumns) * 3};
        RaycastHit hit;
        bool gone = i % 7 == 0 || i % 7 == 3;
        ASSERT_EQ(Physics::Raycast(at, {0, -1, 0}, 10, Layers::kAll, &hit), !gone) << i;
        if (!gone) {
            EXPECT_EQ(hit.gameObject(), pieces[i]) << i;
        }
    }
    // A body dropped on a piece lands on it; one dropped where a piece left falls through.
    GameObject* onPiece = Box("on", {3, 3, 0}, {1, 1, 1});
    GameObject* onGap = Box("gap", {0, 3, 0}, {1, 1, 1});
    Body(onPiece, 1);
    Body(onGap, 1);
    Runtime::RunFrames(100, kFrame);
    // A piece's top is at 0.5 and the box adds its half height of 0.5.
    EXPECT_NEAR(onPiece->transform().position().y, 1.0f, 0.05f);
    EXPECT_LT(onGap->transform().position().y, -5.0f);
}

// A second scene's worth of scenery joins the pieces already at rest; pieces of either batch that
// leave or move after the world has settled them are gone from, or found at, their new place.
TEST_F(PhysicsTest, SceneryBatchesJoinAndSettledPiecesLeaveOrMove) {
    constexpr int kColumns = 20;
    // The scope ends when the function returns, so each call hands over one finished batch of 20.
    auto row = [](float z) {
        std::vector<GameObject*> out;
        ConstructionScope scope;
        for (int c = 0; c < kColumns; ++c) {
            GameObject* go = CreateGameObject("piece");
            go->transform().SetPosition({c * 3.0f, 0, z});
            go->AddComponent<BoxCollider>();
            out.push_back(go);
        }
        return out;
    };
    // Gives the object under a point, or null if the ray from y 5 down to y -5 meets nothing.
    auto hitAt = [](float x, float z) -> GameObject* {
        RaycastHit hit;
        return Physics::Raycast({x, 5, z}, {0, -1, 0}, 10, Layers::kAll, &hit) ? hit.gameObject() : nullptr;
    };
    std::vector<GameObject*> first = row(0);
    // This query has to stay between the two rows: it makes the world take in the first batch
    // before the second exists.
    ASSERT_EQ(hitAt(0, 0), first[0]);  // the first batch is settled
    std::vector<GameObject*> second = row(30);
    for (int c = 0; c < kColumns; ++c) {
        EXPECT_EQ(hitAt(c * 3.0f, 0), first[c]) << c;
        EXPECT_EQ(hitAt(c * 3.0f, 30), second[c]) << c;
    }
    // Columns 0, 4, 8, 12 and 16 go from both rows, destroyed in the first and switched off in the
    // second, so both ways of leaving are covered.
    for (int c = 0; c < kColumns; c += 4) {
        Runtime::DestroyImmediate(first[c]);
        second[c]->SetActive(false);
    }
    first[1]->transform().SetPosition({0, 0, 60});
    for (int c = 0; c < kColumns; ++c) {
        // Column 1 is missing from its old place as well, because that piece has moved to z 60.
        GameObject* firstWant = c % 4 == 0 || c == 1 ? nullptr : first[c];
        EXPECT_EQ(hitAt(c * 3.0f, 0), firstWant) << c;
        EXPECT_EQ(hitAt(c * 3.0f, 30), c % 4 == 0 ? nullptr : second[c]) << c;
    }
    EXPECT_EQ(hitAt(0, 60), first[1]);
    // Bodies land on a piece of each batch and on the moved one, and fall where pieces left.
    struct Drop {
        Vector3 at;
        bool lands;
    };
    // Columns 1 and 2 are still there, x 0 at z 60 holds the moved piece, and x 12 is column 4,
    // which left both rows.
    const Drop drops[] = {
        {{3, 3, 30}, true}, {{6, 3, 0}, true}, {{0, 3, 60}, true}, {{12, 3, 0}, false}, {{12, 3, 30}, false}};
    std::vector<GameObject*> boxes;
    for (const Drop& d : drops) {
        boxes.push_back(Box("drop", d.at, {1, 1, 1}));
        Body(boxes.back(), 1);
    }
    Runtime::RunFrames(100, kFrame);
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (drops[i].lands)
            EXPECT_NEAR(boxes[i]->transform().position().y, 1.0f, 0.05f) << i;
        else
            EXPECT_LT(boxes[i]->transform().position().y, -5.0f) << i;
    }
}

TEST_F(PhysicsTest, DisabledBodiesAndCollidersLeaveTheWorld) {
    GameObject* a = Box("a", {0, 0, 5}, {1, 1, 1});
    Body(a, 1, false);
    Box("b", {0, 0, 8}, {1, 1, 1});
    // The plain box counts as a collider but not as a body.
    EXPECT_EQ(Physics::BodyCount(), 1);
    EXPECT_EQ(Physics::ColliderCount(), 2);
    // Switching the object off has to remove its collider too; otherwise the ray would stop at 4.5
    // and never get to "b".
    a->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, &hit));
    EXPECT_EQ(hit.gameObject()->name, "b");
    a->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, &hit));
    EXPECT_EQ(hit.gameObject(), a);
    // After coming back, the collider must be tied to its body again, not return as loose scenery.
    EXPECT_EQ(hit.rigidbody, a->GetComponent<Rigidbody>());
    // Destroys both boxes, so the pointer kept above must not be used from here on.
    Runtime::Reset();
    EXPECT_EQ(Physics::BodyCount(), 0);
    EXPECT_EQ(Physics::ColliderCount(), 0);
}

}  // namespace

// Changing scenes drops every body and collider of the old one at once; the new scene's bodies
// are built and collide as usual.
TEST_F(PhysicsTest, BodiesOfTheNextSceneWorkAfterAnUnload) {
    // Returns the function that builds the scene. The count is captured by value because that
    // function runs long after this call has ended.
    auto build = [](int boxes) {
        return [boxes] {
            auto* ground = CreateGameObject("ground");
            ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
            ground->transform().SetPosition({0, -0.5f, 0});
            for (int i = 0; i < boxes; ++i) {
                auto* box = CreateGameObject("box");
                // The ground ends at x 50, so boxes from index 17 on (x 51) have nothing below
                // them and keep falling. That does no harm, as the large scene is checked for its
                // body count alone.
                box->transform().SetPosition({static_cast<float>(i) * 3, 2, 0});
                auto* part = CreateGameObject("part", &box->transform());
                part->AddComponent<BoxCollider>();
                box->AddComponent<Rigidbody>();
                box->AddComponent<Recorder>();
            }
        };
    };
    SceneManager::Register(0, "Many", build(40));
    SceneManager::Register(1, "One", build(1));
    SceneManager::LoadScene(0);
    Runtime::RunFrames(30, kFrame);
    EXPECT_EQ(Physics::BodyCount(), 40);
    SceneManager::LoadScene(1);
    // The drop from y 2 to 0.5 takes about 0.55 s of these 1.2 s, so the box has come to rest by
    // the end.
    Runtime::RunFrames(60, kFrame);
    EXPECT_EQ(Physics::BodyCount(), 1);
    // The old scene had 40 Recorders; the one found now must belong to the new scene's box, which
    // the single enter and the resting height confirm.
    auto* rec = Runtime::FindObjectOfType<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Count("enter"), 1);
    EXPECT_NEAR(rec->transform().position().y, 0.5f, 0.05f);
    SceneManager::ClearRegistry();
}

// An unload that keeps something in the world (a body or a piece of scenery that survives scene
// changes) takes the old scene's things out and leaves the survivor working; one that keeps nothing
// starts the next scene in an empty world.
TEST_F(PhysicsTest, AnUnloadTakesTheOldSceneOutAndKeepsWhatSurvives) {
    enum class Keep { Nothing, Body, Scenery };
    for (Keep keep : {Keep::Nothing, Keep::Body, Keep::Scenery}) {
        SCOPED_TRACE(static_cast<int>(keep));
        // Every pass starts from an empty runtime and registry, so a survivor of one case cannot
        // be counted in the next.
        Runtime::Reset();
        SceneManager::ClearRegistry();
        SceneManager::Register(0, "Old", [] {
            for (int i = 0; i < 30; ++i) {
                auto* piece = CreateGameObject("old piece");
                piece->transform().SetPosition({static_cast<float>(i) * 3, 0, 0});
                piece->AddComponent<BoxCollider>();
            }
            auto* box = CreateGameObject("old box");
            box->transform().SetPosition({0, 3, 0});
            box->AddComponent<BoxCollider>();
            box->AddComponent<Rigidbody>();
        });
        SceneManager::Register(1, "New", [] {
            auto* ground = CreateGameObject("new ground");
            ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
            // This ground covers z 35 to 45, well away from the old row at z 0, so a hit at either
            // place shows which scene it comes from.
            ground->transform().SetPosition({0, -0.5f, 40});
        });
        SceneManager::LoadScene(0);
        Runtime::RunFrames(5, kFrame);
        GameObject* survivor = nullptr;
        if (keep == Keep::Body) {
            // Placed above where the new ground will be. No frame runs before the next scene is
            // requested, so it has not started to fall.
            survivor = Box("survivor", {0, 2, 40}, {1, 1, 1});
            Body(survivor, 1);
        } else if (keep == Keep::Scenery) {
            survivor = Box("survivor", {0, 0, 80}, {4, 1, 4});
        }
        // Has to be marked before the next load, or it would go with the old scene.
        if (survivor) DontDestroyOnLoad(survivor);
        SceneManager::LoadScene(1);
        Runtime::RunFrames(60, kFrame);
        RaycastHit hit;
        // Samples every fifth old piece, from x 0 to 75. The first ray also covers the spot where
        // the old box stood.
        for (int i = 0; i < 30; i += 5)
            EXPECT_FALSE(Physics::Raycast({i * 3.0f, 5, 0}, {0, -1, 0}, 10, Layers::kAll, &hit)) << i;
        // At x 3 the ray misses the surviving body, which reaches only to x 0.5, and still meets
        // the ground, which goes out to 5.
        ASSERT_TRUE(Physics::Raycast({3, 5, 40}, {0, -1, 0}, 10, Layers::kAll, &hit));
        EXPECT_EQ(hit.gameObject()->name, "new ground");
        EXPECT_EQ(Physics::BodyCount(), keep == Keep::Body ? 1 : 0);
        // The new ground is one collider, and a survivor of either kind adds one more.
        EXPECT_EQ(Physics::ColliderCount(), keep == Keep::Nothing ? 1 : 2);
        if (keep == Keep::Body) {
            // The survivor came from the old scene and has to land on ground that was built after
            // it.
            EXPECT_NEAR(survivor->transform().position().y, 0.5f, 0.05f);
        }
        if (keep == Keep::Scenery) {
            ASSERT_TRUE(Physics::Raycast({0, 5, 80}, {0, -1, 0}, 10, Layers::kAll, &hit));
            EXPECT_EQ(hit.gameObject(), survivor);
        }
    }
    SceneManager::ClearRegistry();
}

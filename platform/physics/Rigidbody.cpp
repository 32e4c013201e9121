/*
 * Ties an engine object to a Bullet body. World gathers the colliders and calls Build on bodies
 * marked shapeDirty_, which makes one compound shape with its mass data; Release takes it down
 * again. While body_ is null, methods use stored values or the transform, or do nothing. Bullet
 * puts a body's origin at its centre of mass, so poses shift by com_ on the way in and out:
 * PlaceFromObject pushes the object's pose to the body, WriteBackToObject returns the simulated
 * one after a step.
 */
#include "platform/physics/Rigidbody.hpp"

#include <algorithm>

#include "platform/physics/World.hpp"

namespace physics {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    Release();
}

void Rigidbody::OnEnable() {
    World::Get().Register(this);
}
void Rigidbody::OnDisable() {
    World::Get().Unregister(this);
}
void Rigidbody::OnDestroy() {
    // Unregister returns at once for a body that is no longer registered, so coming here after
    // OnDisable does nothing more.
    World::Get().Unregister(this);
}

void Rigidbody::Release() {
    World& w = World::Get();
    // World's list of stale boxes holds raw pointers, so this body must leave it before it goes.
    w.ForgetStaleBox(this);
    if (body_) {
        // Kept so that a later Build starts the new body with the motion this one had.
        pendingVelocity_ = FromBt(body_->getLinearVelocity());
        pendingAngular_ = FromBt(body_->getAngularVelocity());
    }
    if (body_ && body_->isInWorld() && w.holding()) {
        // Parked objects stay in Bullet's world until World releases them, so the compound and
        // child shapes the body still points to must be parked with it.
        w.Park(std::move(body_));
        w.Park(std::move(compound_));
        for (auto& s : shapes_) w.Park(std::move(s));
    } else if (body_ && w.alive()) {
        w.bt()->removeRigidBody(body_.get());
    }
    // Users go before what they use: the body points to the compound, and the compound to the
    // child shapes.
    body_.reset();
    compound_.reset();
    shapes_.clear();
}

namespace {
// Gives 0 for a locked axis and 1 for a free one: with only kFreezePositionY set, the position
// factor is (1, 0, 1).
btVector3 Factor(unsigned c, unsigned fx, unsigned fy, unsigned fz) {
    return btVector3((c & fx) ? 0 : 1, (c & fy) ? 0 : 1, (c & fz) ? 0 : 1);
}
}  // namespace

void Rigidbody::Build() {
    shapeDirty_ = false;
    World& w = World::Get();
    btVector3 v = ToBt(pendingVelocity_), av = ToBt(pendingAngular_);
    btVector3 force(0, 0, 0), torque(0, 0, 0);
    if (body_) {
        // A rebuild must not disturb the motion: velocities and the forces gathered since the last
        // step are carried over to the new body.
        v = body_->getLinearVelocity();
        av = body_->getAngularVelocity();
        force = body_->getTotalForce();
        torque = body_->getTotalTorque();
        w.bt()->removeRigidBody(body_.get());
    }
    body_.reset();
    compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(colliders_.size()));
    shapes_.clear();

    // Child poses in the body object's frame; the volume centre and the inertia come from them.
    engine::Transform& root = transform();
    Quaternion rootInv = engine::Inverse(root.rotation());
    Vector3 rootPos = root.position();
    struct Child {
        Vector3 pos;
        Quaternion rot;
        Vector3 ext;
        float vol;
    };
    std::vector<Child> kids;
    float volSum = 0;
    Vector3 centroid(0);
    for (Collider* c : colliders_) {
        engine::Transform& t = c->transform();
        Vector3 scale = t.lossyScale();
        Child k;
        k.rot = rootInv * t.rotation();
        // The frame is turned and moved with the root but not scaled by it; each collider's own
        // world scale is already in its centre and extents.
        k.pos = rootInv * (t.position() - rootPos) + k.rot * (c->center() * scale);
        k.ext = c->LocalExtents(scale);
        // The floor keeps volSum above zero whenever there is a collider, so the mass shares below
        // have a divisor.
        k.vol = std::max(c->Volume(scale), 1e-6f);
        volSum += k.vol;
        centroid += k.pos * k.vol;
        kids.push_back(k);
        shapes_.push_back(c->MakeShape(scale));
    }
    // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3. A centre set by hand survives
    // rebuilds.
    if (!comExplicit_) com_ = volSum > 0 ? centroid / volSum : Vector3(0);
    Vector3 inertia(0);
    float minHalf = 1e9f;
    for (size_t i = 0; i < kids.size(); ++i) {
        const Child& k = kids[i];
        compound_->addChildShape(btTransform(ToBt(k.rot), ToBt(k.pos - com_)), shapes_[i].get());
        // Box inertia of the child's extents in the body frame, moved to the centre of mass.
        glm::mat3 r = glm::mat3_cast(k.rot);
        Vector3 e(0);
        for (int a = 0; a < 3; ++a)
            e[a] = std::fabs(r[0][a]) * k.ext.x + std::fabs(r[1][a]) * k.ext.y + std::fabs(r[2][a]) * k.ext.z;
        // Mass is shared out by volume: of mass 8, volumes 1 and 3 get 2 and 6.
        float m = mass_ * k.vol / volSum;
        Vector3 d = k.pos - com_;
        // Extents are half sizes, hence the division by 3: mass 3 with extents (1, 1, 1) gives 2
        // per axis, plus mass times squared distance from the centre. Only the diagonal is kept.
        inertia.x += m * ((e.y * e.y + e.z * e.z) / 3 + d.y * d.y + d.z * d.z);
        inertia.y += m * ((e.x * e.x + e.z * e.z) / 3 + d.x * d.x + d.z * d.z);
        inertia.z += m * ((e.x * e.x + e.y * e.y) / 3 + d.x * d.x + d.y * d.y);
        minHalf = std::min({minHalf, k.ext.x, k.ext.y, k.ext.z});
    }
    if (kids.empty()) inertia = Vector3(mass_);
    // Bullet takes a zero inertia component as no rotation about that axis, so each one gets a
    // small floor.
    inertia_ = glm::max(inertia, Vector3(1e-4f));

    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), ToBt(inertia_));
    info.m_friction = 0.6;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    body_ = std::make_unique<btRigidBody>(info);
    // Must match kBodyTag in World.cpp: Owner::Of reads the user pointer as a Rigidbody only under
    // this index.
    body_->setUserIndex(1);
    body_->setUserPointer(this);
    // World::Sweep skips a body whose threshold is zero, so one without colliders is not swept.
    sweepThreshold_ = 0;
    if (!kids.empty()) {
        btVector3 lo, hi;
        compound_->getAabb(btTransform::getIdentity(), lo, hi);
        sweepCenter_ = FromBt((lo + hi) * 0.5);
        sweepHalf_ = FromBt((hi - lo) * 0.5);
        sweepThreshold_ = minHalf;
    }
    // The order matters: ApplyMassProps adds the body to the world, which takes its box from the
    // pose, and sets the factors that the velocities are multiplied by.
    PlaceFromObject();
    ApplyMassProps();
    body_->setLinearVelocity(v * body_->getLinearFactor());
    body_->setAngularVelocity(av * body_->getAngularFactor());
    body_->applyCentralForce(force);
    body_->applyTorque(torque);
}

void Rigidbody::ApplyMassProps() {
    if (!body_) return;
    World& w = World::Get();
    // Bullet sorts a body by its flags when it is added, so it is taken out before they change and
    // added again afterwards.
    if (body_->isInWorld()) w.bt()->removeRigidBody(body_.get());
    // Read before setMassProps, which marks a body of zero mass static; writing these flags back
    // leaves a kinematic body kinematic only.
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setActivationState(DISABLE_DEACTIVATION);
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body_->setMassProps(mass_, ToBt(inertia_));
        body_->setCollisionFlags(flags);
        // A plain setActivationState would not lift the DISABLE_DEACTIVATION left from a kinematic
        // spell.
        body_->forceActivationState(ACTIVE_TAG);
    }
    body_->setLinearFactor(Factor(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    body_->setAngularFactor(Factor(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    body_->updateInertiaTensor();
    int bflags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // Without this flag addRigidBody would give the body the world's gravity.
    body_->setFlags(useGravity_ ? bflags : bflags | BT_DISABLE_WORLD_GRAVITY);
    w.bt()->addRigidBody(body_.get(), -1, -1);  // sets the box from the pose
    w.ForgetStaleBox(this);
    body_->setGravity(useGravity_ ? w.gravity : btVector3(0, 0, 0));
    body_->activate(true);
}

void Rigidbody::PlaceFromObject() {
    engine::Transform& t = transform();
    lastPos_ = t.position();
    lastRot_ = t.rotation();
    lastChanges_ = t.changes();
    if (!body_) return;
    // With the object at (1, 0, 0), no rotation and com_ (0, 2, 0), the body goes to (1, 2, 0).
    btTransform bt(ToBt(lastRot_), ToBt(lastPos_ + lastRot_ * com_));
    body_->setWorldTransform(bt);
    body_->setInterpolationWorldTransform(bt);
    body_->setCenterOfMassTransform(bt);
    if (body_->isInWorld()) World::Get().MovedBody(this);
    body_->activate(true);
}

void Rigidbody::WriteBackToObject() {
    if (!body_) return;
    const btTransform& bt = body_->getWorldTransform();
    Quaternion q = FromBt(bt.getRotation());
    // The body pose stays in full precision; the object gets the nearest float pose.
    Vector3 p = FromBt(bt.getOrigin() - bt.getBasis() * ToBt(com_));
    engine::Transform& t = transform();
    t.SetPositionAndRotation(p, q);
    // Read back from the transform instead of copied from p and q, so SyncTransforms compares like
    // with like and does not take this write for a teleport.
    lastPos_ = t.position();
    lastRot_ = t.rotation();
    lastChanges_ = t.changes();
}

void Rigidbody::SetMass(float m) {
    // The floor keeps mass_ usable as a divisor in the next call, and stops Bullet from seeing
    // zero mass, which means static.
    m = std::max(m, 1e-7f);
    inertia_ *= m / mass_;  // the same shapes, heavier
    mass_ = m;
    // A kinematic body keeps zero mass in Bullet; ApplyMassProps brings in the stored values when
    // it turns dynamic.
    if (body_ && !kinematic_) {
        body_->setMassProps(mass_, ToBt(inertia_));
        body_->updateInertiaTensor();
    }
}

void Rigidbody::SetUseGravity(bool g) {
    useGravity_ = g;
    ApplyMassProps();
}

void Rigidbody::SetIsKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    ApplyMassProps();
}

void Rigidbody::SetConstraints(unsigned c) {
    constraints_ = c;
    if (!body_) return;
    body_->setLinearFactor(Factor(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    body_->setAngularFactor(Factor(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    // The factors only limit later changes, so motion already present on a newly locked axis is
    // removed here.
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    // A kinematic body's velocity comes from how its object moves, worked out in
    // World::SyncTransforms.
    if (kinematic_) return;
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    body_->activate(true);
}
Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngular_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!body_) {
        pendingAngular_ = w;
        return;
    }
    if (kinematic_) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    body_->activate(true);
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    if (!body_) return pendingVelocity_;
    // Adds the spin's share at the point: velocity (1, 0, 0), spin (0, 0, 2) and offset (0, 1, 0)
    // give (-1, 0, 0).
    return FromBt(body_->getVelocityInLocalPoint(ToBt(p) - body_->getCenterOfMassPosition()));
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    comExplicit_ = true;
    if (local == com_) return;
    com_ = local;
    // Child poses and inertia are relative to the centre of mass, so moving it takes a rebuild.
    if (body_) shapeDirty_ = true, World::Get().MarkDirty(), World::Get().SyncStructure();
}
void Rigidbody::ResetCenterOfMass() {
    comExplicit_ = false;
    if (body_) shapeDirty_ = true, World::Get().MarkDirty(), World::Get().SyncStructure();
}
Vector3 Rigidbody::worldCenterOfMass() const {
    if (body_) return FromBt(body_->getCenterOfMassPosition());
    return const_cast<Rigidbody*>(this)->transform().TransformPoint(com_);
}

Vector3 Rigidbody::position() const {
    if (!body_) return const_cast<Rigidbody*>(this)->transform().position();
    const btTransform& t = body_->getWorldTransform();
    // Undoes the com_ shift made in PlaceFromObject.
    return FromBt(t.getOrigin() - t.getBasis() * ToBt(com_));
}
Quaternion Rigidbody::rotation() const {
    if (!body_) return const_cast<Rigidbody*>(this)->transform().rotation();
    return FromBt(body_->getWorldTransform().getRotation());
}
void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    PlaceFromObject();
}
void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
    PlaceFromObject();
}
void Rigidbody::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    transform().SetPositionAndRotation(p, q);
    PlaceFromObject();
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(v * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Bullet divides an impulse by the mass, so multiplying first cancels it: mass 2 and a
            // change of 3 make an impulse of 6.
            body_->applyCentralImpulse(v * mass_);
            break;
    }
    body_->activate(true);
}
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    AddForce(transform().TransformDirection(f), mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    if (!body_ || kinematic_) return;
    // Bullet wants the lever arm from the centre of mass, in world axes.
    btVector3 rel = ToBt(p) - body_->getCenterOfMassPosition();
    btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(v, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(v * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(v, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(v * mass_, rel);
            break;
    }
    body_->activate(true);
}
void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btVector3 v = ToBt(t);
    // Acceleration and velocity change ignore the inertia: scale by it.
    auto withInertia = [&](const btVector3& a) {
        const btMatrix3x3& r = body_->getWorldTransform().getBasis();
        // inertia_ is diagonal only in the body's axes, so the vector is turned into them, scaled
        // and turned back.
        btVector3 local = r.transpose() * a;
        btVector3 in = ToBt(inertia_);
        return r * btVector3(local.x() * in.x(), local.y() * in.y(), local.z() * in.z());
    };
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(v);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(withInertia(v));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the spin, so no inertia is involved; locked axes stay out through
            // the factor.
            body_->setAngularVelocity(body_->getAngularVelocity() + v * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}
void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    AddTorque(transform().TransformDirection(t), mode);
}

bool Rigidbody::IsSleeping() const {
    return body_ && !body_->isActive();
}
void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}
void Rigidbody::Sleep() {
    if (body_ && !kinematic_) {
        // Cleared first, or the body would take up its old motion again on waking.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace physics

/*
 * Drives a car on Bullet's ray-cast vehicle, with a listener on the physics world calling in
 * around each step. Before the step StepBefore makes sure the Bullet vehicle exists, copies the
 * wheel settings into it, then reads the inputs and runs steering, gearbox, engine and helper in
 * that order. After the step AfterStep reads back contacts, suspension and wheel poses. Update
 * works per frame and turns the state the steps left behind into lights, sounds and nitro effects.
 * The Bullet vehicle is disposable: a changed body, a wheel refresh or disabling drops it, and the
 * next step builds it again. Its wheel i must stay the same wheel as wheels[i].
 */
#include "platform/vehicle/CarController.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Clips.hpp"
#include "platform/physics/World.hpp"
#include "platform/vehicle/CarLight.hpp"
#include "platform/vehicle/CarTemplate.hpp"
#include "platform/vehicle/GameHooks.hpp"
#include "platform/vehicle/VehicleAudio.hpp"
#include "platform/vehicle/Vehicles.hpp"

namespace vehicle {

using engine::Vector3;
using physics::FromBt;
using physics::ToBt;

// The hooks used here are tested before each call, so a car also runs with none of them installed.
GameHooks GameHooks::installed;

namespace {

// Suspension rays: everything solid but the car itself and the ignore-ray layer.
struct WheelRays : btVehicleRaycaster {
    // Left out of the ray cast, since a ray that starts inside the car's own body could report the
    // car as ground.
    const btCollisionObject* chassis = nullptr;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        physics::RaycastHit hit;
        physics::World::RawHit raw;
        if (!physics::World::Get().Raycast(from, to, engine::Layers::kDefaultRaycast, true, chassis, &hit,
                                           &raw))
            return nullptr;
        // The point is rebuilt from the hit fraction: a ray from height 1 to height 0 with
        // fraction 0.25 hits at 0.75. Bullet derives the suspension length from the same fraction.
        result.m_hitPointInWorld = from.lerp(to, raw.fraction);
        result.m_hitNormalInWorld = raw.normal;
        result.m_distFraction = raw.fraction;
        // Bullet's vehicle takes the pointer only as a yes or no: null means the wheel is in the
        // air.
        return hit.collider;
    }
};

// Checks position, the three rows of the rotation and both velocities, because one NaN among them
// spreads to the rest in the following steps.
bool Finite(const btRigidBody& b) {
    const btTransform& t = b.getWorldTransform();
    const btVector3 v[] = {t.getOrigin(),   t.getBasis()[0],       t.getBasis()[1],
                           t.getBasis()[2], b.getLinearVelocity(), b.getAngularVelocity()};
    for (const btVector3& x : v)
        if (!std::isfinite(x.x()) || !std::isfinite(x.y()) || !std::isfinite(x.z())) return false;
    return true;
}

}  // namespace

// Forwards the world's step calls to the car. The world is given this object's address, so it has
// to be removed from the listeners before impl_ is destroyed.
struct CarController::Impl : physics::StepListener {
    CarController* car = nullptr;
    WheelRays rays;
    btRigidBody* chassis = nullptr;  // the body the vehicle was made for
    // The steering before the hook changes it, kept from step to step, so a hook's result never
    // feeds back into the smoothing.
    float smoothedSteer = 0;
    float lastYaw = 0;
    // False until Helpers has a previous yaw to compare with. OnEnable clears it, so a heading
    // changed while the car was off does not count as a turn.
    bool haveYaw = false;
    // Used as a divisor in Helpers; EnsureVehicle keeps it at 0.5 or more.
    float wheelBase = 2.6f;
    Vector3 posBefore{0};  // the car at the start of the step
    engine::Quaternion rotBefore{1, 0, 0, 0};
    float rearAxleZ = -1.3f;  // the rear wheels' z in the car's frame
    void BeforeStep(float dt) override { car->StepBefore(dt); }
    void AfterStep(float dt) override { car->AfterStep(dt); }
};

CarController::CarController() : impl_(std::make_unique<Impl>()) {
    impl_->car = this;
}
// The Bullet vehicle points at the ray caster inside impl_, and impl_ is destroyed before vehicle_
// by member order, so the vehicle has to go first.
CarController::~CarController() {
    ReleaseVehicle();
}

void CarController::Awake() {
    rigid_ = GetComponent<physics::Rigidbody>();
    if (wheels.empty()) wheels = gameObject()->GetComponentsInChildren<WheelCollider>(true);
    if (!COM)
        if (auto* t = transform().Find("COM")) COM = t->gameObject();
    // Made from maxspeed as it stands now. Engine() caps the drive by the gear's own top speed as
    // well, so raising maxspeed later does not lift the caps of these gears.
    if (gears.empty()) gears = MakeGears(maxspeed, 6);
    if (runEngineAtAwake) engineRunning = true;
    if (rigid_) rigid_->SetDrag(normalDrag);
    gameSound = GameHooks::installed.soundVolume ? GameHooks::installed.soundVolume() : 1.0f;
    soundsCreated_ = true;
}

// Only registers for the steps; the Bullet vehicle is built by the first StepBefore that finds a
// usable body.
void CarController::OnEnable() {
    physics::World::Get().AddListener(impl_.get());
    impl_->haveYaw = false;
}

void CarController::OnDisable() {
    ReleaseVehicle();
    physics::World::Get().RemoveListener(impl_.get());
}

void CarController::OnDestroy() {
    ReleaseVehicle();
    physics::World::Get().RemoveListener(impl_.get());
    // Keeps the player registration from pointing at a destroyed car, and leaves it alone when
    // another car holds it.
    if (Vehicles::activePlayerVehicle() == this) Vehicles::DeRegisterPlayerVehicle();
}

void CarController::StartEngine() {
    engineRunning = true;
}
void CarController::KillEngine() {
    engineRunning = false;
}

// Does nothing without a vehicle, so any path may call it, more than once too.
void CarController::ReleaseVehicle() {
    if (!vehicle_) return;
    auto& w = physics::World::Get();
    // Bullet's world keeps a plain pointer to the action, so it is removed before the vehicle is
    // freed. If the world has already gone, there is nothing to remove it from.
    if (w.alive()) w.bt()->removeAction(vehicle_.get());
    vehicle_.reset();
    impl_->chassis = nullptr;
}

// Only drops the vehicle; the next StepBefore builds it from the current list. Bullet's vehicle
// can add wheels but not remove them, and the loops here index wheels by the vehicle's count, so
// call this after changing the list.
void CarController::RefreshWheels() {
    ReleaseVehicle();
}

// Returns true when a vehicle for the current body is ready to use. An absent or disabled rigid
// body, or an empty wheel list, gives false and the step is skipped.
bool CarController::EnsureVehicle() {
    physics::Rigidbody* rb = rigid_.Get();
    btRigidBody* body = rb && rb->isActiveAndEnabled() ? rb->native() : nullptr;
    // The vehicle holds a reference to the body it was built on, so a different body, or none,
    // makes it unusable.
    if (body != impl_->chassis) ReleaseVehicle();
    if (!body || wheels.empty()) return false;
    if (vehicle_) return true;
    btRaycastVehicle::btVehicleTuning tuning;
    impl_->rays.chassis = body;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, &impl_->rays);
    // Right is x, up is y and forward is z; Bullet's own default takes z as up.
    vehicle_->setCoordinateSystem(0, 1, 2);
    float zMin = 1e9f, zMax = -1e9f;
    for (auto* w : wheels) {
        Vector3 local = transform().InverseTransformPoint(w->transform().position());
        zMin = std::min(zMin, local.z);
        zMax = std::max(zMax, local.z);
        // Bullet places the body's origin at its centre of mass, so the wheel position is taken
        // relative to that. The tuning defaults passed here do not last: StepBefore overwrites
        // stiffness, damping and friction before each step.
        vehicle_->addWheel(ToBt(local - rb->centerOfMass()), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           w->suspensionDistance, w->radius, tuning, w->steer);
    }
    // Axles at z 1.3 and -1.3 give 2.6. The floor covers wheels that all sit on one line, where
    // the distance would be 0.
    impl_->wheelBase = std::max(zMax - zMin, 0.5f);
    impl_->rearAxleZ = zMin;
    physics::World::Get().bt()->addAction(vehicle_.get());
    impl_->chassis = body;
    return true;
}

// With the default 45, a 1400 kg car gets 45 degrees per second and a 2800 kg car 45 * sqrt(0.5),
// about 31.8. A full extraSteering of 1 raises the first to 58.5. A missing body or mass counts as
// the reference mass.
float CarController::YawRateLimit() const {
    if (maxYawRate <= 0) return 0;
    const physics::Rigidbody* rb = rigid_.Get();
    const float mass = rb && rb->mass() > 0 ? rb->mass() : kYawReferenceMass;
    return maxYawRate * std::sqrt(kYawReferenceMass / mass) * (1 + kExtraYawRate * extraSteering);
}

// Takes the smaller of two limits, the speed curve and the yaw rate limit. With the defaults at
// 100 km/h the curve gives 22.5 degrees, halfway from 40 to 5, but the yaw limit allows only about
// 4.2 and wins.
float CarController::CurrentSteerAngle() const {
    float t = engine::mathf::Clamp01(speed / std::max(highspeedsteerAngleAtspeed, 1.0f));
    float angle =
        engine::mathf::Lerp(steerAngle, highspeedsteerAngle, t) + extraSteering * extraSteerAngle * t;
    // The angle at which the wheels, rolling, turn the car at the yaw rate limit.
    const float v = speed / 3.6f, rate = YawRateLimit() * engine::kDeg2Rad;
    // Solves yaw rate = v * tan(angle) / wheelBase for the angle, the same relation Helpers uses.
    // Below 1 m/s the division would blow up, so the curve alone decides there.
    if (rate > 0 && v > 1) angle = std::min(angle, std::atan(rate * impl_->wheelBase / v) * engine::kRad2Deg);
    return angle;
}

float CarController::SteerToward(float headingDegrees) const {
    float yaw = const_cast<CarController*>(this)->transform().eulerAngles().y;
    float err = engine::mathf::DeltaAngle(yaw, headingDegrees);
    // Reversing, the same wheel lock swings the nose the other way, hence the factor direction.
    return engine::mathf::Clamp(err / 15.0f * static_cast<float>(direction), -1.0f, 1.0f);
}

// Runs from 0.6 at 0 RPM to 1 at two thirds of maxEngineRPM (about 4667 of 7000), then falls to
// about 0.88 at the top.
float CarController::TorqueCurve(float rpm) const {
    float r = engine::mathf::Clamp01(rpm / std::max(maxEngineRPM, 1.0f));
    return 0.6f + 0.4f * std::sin(engine::kPi * r * 0.75f);
}

void CarController::ReadInputs() {
    if (!canControl) {
        // Overwritten on every step, so inputs set from outside do not last while canControl is
        // false. With externalController the record stays as the driver left it.
        inputs = CarInputs{};
    } else if (!externalController) {
        inputs = Vehicles::ReadPlayerInputs(*this);
    }
    float t = engine::mathf::Clamp01(inputs.throttle), b = engine::mathf::Clamp01(inputs.brake);
    // Braking at a standstill selects reverse; the throttle takes it back to drive.
    float fwd = 0;
    if (auto* rb = rigid_.Get()) fwd = engine::Dot(rb->velocity(), transform().forward()) * 3.6f;
    // With the brake held, the car first slows as usual; once it rolls forward under 3 km/h the
    // same pedal selects reverse and starts to drive. The next line cannot undo this in the same
    // call, because it needs a throttle above 0.1 and this one needs it below.
    if (direction == 1 && b > 0.1f && t < 0.1f && fwd < 3) direction = -1, currentGear = 0;
    if (direction == -1 && t > 0.1f && fwd > -3) direction = 1, currentGear = 0;
    // The pedals swap roles in reverse: from here on throttleInput means drive and brakeInput
    // means slow down, whichever way the car goes.
    throttleInput = direction == 1 ? t : b;
    brakeInput = direction == 1 ? b : t;
    handbrakeInput = engine::mathf::Clamp01(inputs.handbrake);
    boostInput = engine::mathf::Clamp01(inputs.boost);
}

void CarController::Steering(float dt) {
    rawSteerInput = engine::mathf::Clamp(inputs.steer, -1.0f, 1.0f);
    counterSteerInput = 0;
    // The drift is the angle between the car's nose and its path. A 10 degree slide to the right
    // gives 10 / 20 * 0.5 = 0.25 of steering to the right, into the slide; slides under 5 degrees
    // are ignored. Taking the size of v.z makes reversing count like driving forward.
    if (counterSteering && groundedWheels >= 2 && speed > 20) {
        Vector3 v = transform().InverseTransformDirection(rigid_->velocity());
        float drift = std::atan2(v.x, std::max(std::fabs(v.z), 0.1f)) * engine::kRad2Deg;
        if (std::fabs(drift) > 5)
            counterSteerInput = engine::mathf::Clamp(drift / 20.0f, -1.0f, 1.0f) * counterSteeringFactor;
    }
    float target = engine::mathf::Clamp(rawSteerInput + counterSteerInput, -1.0f, 1.0f);
    float& smoothed = impl_->smoothedSteer;
    float rate = steeringSensitivity;
    // Growing means moving further from centre on the same side. Letting go or steering across the
    // centre therefore runs at the full rate.
    const bool growing = std::fabs(target) > std::fabs(smoothed) && target * smoothed >= 0;
    if (growing && std::fabs(smoothed) >= steerQuickShare) rate *= steerBuildRate;
    // With the defaults and a step of 0.02 s, full input goes 0.16, 0.32, 0.48, 0.64, since the
    // share is tested before the move, and then gains only 0.0128 per step.
    smoothed = engine::mathf::MoveTowards(smoothed, target, rate * dt);
    float s = impl_->smoothedSteer;
    if (const auto& steer = GameHooks::installed.steer) s = steer(*this, s);
    steerInput = engine::mathf::Clamp(s, -1.0f, 1.0f);
    float angle = steerInput * CurrentSteerAngle();
    // Counts the vehicle's wheels, not the list's, as the vehicle may have been built from an
    // earlier list.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        WheelCollider* w = wheels[i];
        w->steerAngle = w->steer ? angle : 0;
        vehicle_->setSteeringValue(w->steerAngle * engine::kDeg2Rad, i);
    }
}

void CarController::Gearbox(float dt) {
    if (gears.empty()) return;
    // ReadInputs resets the gear and the list is public, so the index is brought into range before
    // it is used.
    currentGear = std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1);
    // No further shift is decided while the timer runs, and Engine gives no torque. A delay of 0.1
    // s lasts about five steps of 0.02 s.
    if (changingGear) {
        gearTimer_ -= dt;
        if (gearTimer_ <= 0) changingGear = false;
        return;
    }
    // Reverse stays in gear 0, which ReadInputs selected when the direction changed.
    if (!automaticGear || direction != 1) return;
    int n = static_cast<int>(gears.size());
    // Going up needs both revs and road speed; going down needs either to be low. The 15 km/h gap
    // keeps the gears from flipping back and forth on speed: a gear entered at 40 is left below
    // 25. Going down sets no timer, so the drive is not cut.
    if (currentGear < n - 1 && engineRPM >= gearShiftUpRPM &&
        speed >= static_cast<float>(gears[currentGear].targetSpeedForNextGear)) {
        ++currentGear;
        changingGear = gearShiftingDelay > 0;
        gearTimer_ = gearShiftingDelay;
    } else if (currentGear > 0 &&
               (speed < static_cast<float>(gears[currentGear - 1].targetSpeedForNextGear) - 15 ||
                engineRPM < gearShiftDownRPM)) {
        --currentGear;
    }
}

void CarController::Engine(float dt) {
    const Gear g =
        gears.empty() ? Gear{} : gears[std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1)];
    // The body's speed along its nose, not the spin of the wheels, so wheelspin does not raise the
    // revs.
    float wheelSpeed = std::fabs(engine::Dot(rigid_->velocity(), transform().forward())) * 3.6f;
    float target = 0;
    if (engineRunning) {
        // On the ground the revs follow the speed within the gear: 50 km/h in a gear that tops out
        // at 100 gives 800 + 6200 * 0.5 = 3900. In the air or on the handbrake they follow the
        // throttle, up to 6380.
        if (groundedWheels > 0 && handbrakeInput < 0.5f)
            target = minEngineRPM + (maxEngineRPM - minEngineRPM) *
                                        engine::mathf::Clamp01(wheelSpeed / std::max(1, g.maxSpeed));
        else
            target = minEngineRPM + (maxEngineRPM - minEngineRPM) * 0.9f * throttleInput;
    }
    engineRPM = engine::mathf::Lerp(engineRPM, target, 12 * dt);

    // Decided before the amount is used up below, so torque, push and top speed agree within one
    // step.
    boosting =
        useNOS && boostInput > 0.5f && NoS > 0 && throttleInput > 0.5f && direction == 1 && engineRunning;
    NoS = engine::mathf::Clamp(NoS + (boosting ? -NoSConsumption : NoSRegenerate) * dt, 0.0f, 100.0f);

    float topSpeed = maxspeed + (boosting ? NoSExtraSpeed : 0);
    float torque = 0;
    if (engineRunning && !changingGear && throttleInput > 0) {
        torque =
            TorqueCurve(engineRPM) * (engineTorque + additionalTorque) * throttleInput * g.ratio * finalRatio;
        if (boosting) torque *= NoSTorqueMultiplier;
        // Ease off over the last few km/h so the cap holds without surging.
        float limit = direction == 1 ? std::min(topSpeed, static_cast<float>(g.maxSpeed)) : 40;
        // With a limit of 100, 98 km/h leaves half the torque and 100 or more leaves none.
        torque *= engine::mathf::Clamp01((limit - wheelSpeed) / 4);
    }
    // Applied as an acceleration, so the car's mass does not matter, but a wheel must touch the
    // ground. It fades against topSpeed, not the gear's cap: 2 km/h short of it, half of NoSPush
    // is left.
    if (boosting && groundedWheels > 0) {
        const float ease = engine::mathf::Clamp01((topSpeed - wheelSpeed) / 4);
        rigid_->AddForce(transform().forward() * (NoSPush * ease), physics::ForceMode::Acceleration);
    }
    int powered = 0;
    for (auto* w : wheels) powered += w->power;
    float braking = brakeInput;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        WheelCollider* w = wheels[i];
        btWheelInfo& wi = vehicle_->getWheelInfo(i);
        float force = 0;
        if (w->power && powered > 0) {
            // Torque over radius is force, shared by the powered wheels: 1400 N·m at 0.35 m over
            // two wheels is 2000 N each.
            force = torque / std::max(w->radius, 0.05f) / powered * static_cast<float>(direction);
            // Traction control: no more than the tyre can hold.
            float grip = 1.5f * w->frictionSlip * static_cast<float>(wi.m_wheelsSuspensionForce);
            // The load is the one Bullet found in the last step. A wheel in the air carries none,
            // so it gets no drive.
            force = engine::mathf::Clamp(force, -grip, grip);
        }
        float brake = 0;
        if (braking > 0.01f) brake += brakeTorque * braking;
        if (w->handbrake && handbrakeInput > 0.01f) brake += handbrakeTorque * handbrakeInput;
        if (brake == 0 && throttleInput < 0.01f) brake = engineBrakeTorque;
        // Bullet ignores a wheel's brake while its engine force is not zero, so the force has to
        // be cleared for the brake to work.
        if (brake > 0 && (braking > 0.01f || (w->handbrake && handbrakeInput > 0.01f))) force = 0;
        w->motorForce = force;
        w->brakeForce = brake / std::max(w->radius, 0.05f);
        vehicle_->applyEngineForce(force, i);
        // Bullet takes the engine force in newtons but the brake as an impulse for one step, so
        // only the brake is multiplied by dt: 5000 N over 0.02 s is 100 N·s.
        vehicle_->setBrake(w->brakeForce * dt, i);
    }
}

// The steering helper: the velocity turns with the car and the yaw rate follows what the front
// wheels ask for, so the car neither drifts wide nor wobbles at speed. What is left of a sideways
// slide is turned toward the line along which the rear wheels roll without slipping, keeping the
// speed: tyres that slide scrub the car down, and with the drive wheels sliding the engine's push
// is lost too, so a lane change would cost far more speed than the turn itself.
void CarController::Helpers(float dt) {
    physics::Rigidbody* rb = rigid_.Get();
    float yaw = transform().eulerAngles().y;
    float yawDelta = impl_->haveYaw ? engine::mathf::DeltaAngle(impl_->lastYaw, yaw) : 0;
    // Stored before the early return below, so the next difference covers one step even after the
    // helper was idle.
    impl_->lastYaw = yaw;
    impl_->haveYaw = true;
    if (!steeringHelper || groundedWheels < 2 || speed < 5) return;
    Vector3 v = rb->velocity();
    float lin = engine::mathf::Clamp01(steerHelperLinearVelStrength);
    // Turns the velocity by part of the car's own turn: 2 degrees at strength 0.8 gives 1.6. A
    // jump of 45 degrees or more in one step is taken as a reset, not as driving, and leaves the
    // velocity alone.
    if (lin > 0 && std::fabs(yawDelta) < 45) v = engine::AngleAxis(yawDelta * lin, engine::kUp) * v;
    Vector3 local = transform().InverseTransformDirection(v);
    const float planar = std::sqrt(local.x * local.x + local.z * local.z);
    // The rear axle moves sideways by the yaw rate times its lever; the body's own sideways speed
    // that cancels it is the no-slip line.
    const Vector3 rear =
        transform().TransformDirection(Vector3(0, 0, impl_->rearAxleZ - rb->centerOfMass().z));
    // With the rear axle 1.3 m behind the mass centre and a yaw rate of 0.5 rad/s this is 0.65
    // m/s. The clamp keeps a spinning car from having most of its speed turned sideways.
    const float noSlip = engine::mathf::Clamp(
        -transform().InverseTransformDirection(engine::Cross(rb->angularVelocity(), rear)).x, -0.5f * planar,
        0.5f * planar);
    // At strength 0.8 a sideways speed of 2 m/s with a no-slip value of 0.65 becomes 0.65 + 1.35 *
    // 0.2 = 0.92.
    local.x = noSlip + (local.x - noSlip) * (1 - lin);
    // What the sideways part loses goes into the forward part, so the planar speed is unchanged.
    // The sign is kept for reversing, and the max keeps rounding from giving the root a negative
    // number.
    local.z = std::copysign(std::sqrt(std::max(planar * planar - local.x * local.x, 0.0f)), local.z);
    rb->SetVelocity(transform().TransformDirection(local));

    float ang = engine::mathf::Clamp01(steerHelperAngularVelStrength);
    if (ang > 0) {
        Vector3 w = rb->angularVelocity();
        float steerRad = steerInput * CurrentSteerAngle() * engine::kDeg2Rad;
        // At 20 m/s with 5 degrees of lock and a 2.6 m wheelbase this asks for about 0.67 rad/s.
        // Speed along z is signed, so reversing turns the other way.
        float wantYaw = local.z * std::tan(steerRad) / impl_->wheelBase;
        Vector3 up = transform().up();
        float yawRate = engine::Dot(w, up);
        // Changes only the turn about the car's up axis; pitch and roll rates stay as physics left
        // them.
        w += up * ((wantYaw - yawRate) * ang);
        rb->SetAngularVelocity(w);
    }
    (void)dt;
}

void CarController::StepBefore(float dt) {
    physics::Rigidbody* rb = rigid_.Get();
    if (!rb) return;
    // The body's mass centre follows the marker (the handling upgrade moves it).
    if (auto* com = COM.Get()) {
        Vector3 local = transform().InverseTransformPoint(com->transform().position());
        // The tolerance avoids setting the mass centre again on every step. This comes before the
        // wheel loop, whose connection points are measured from it.
        if (engine::Distance(local, rb->centerOfMass()) > 1e-4f) rb->SetCenterOfMass(local);
    }
    if (!EnsureVehicle()) return;
    btRigidBody* body = rb->native();
    // The pose AfterStep returns to if the step ends in NaN.
    impl_->posBefore = transform().position();
    impl_->rotBefore = transform().rotation();
    // A body that Bullet puts to sleep at rest would not answer the wheels when the driver pulls
    // away.
    if (body->getActivationState() != DISABLE_DEACTIVATION) body->setActivationState(DISABLE_DEACTIVATION);
    // Copied on every step, so changed springs, radius or grip take effect without building the
    // vehicle again.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        WheelCollider* w = wheels[i];
        btWheelInfo& wi = vehicle_->getWheelInfo(i);
        float m = rb->mass();
        Vector3 local = transform().InverseTransformPoint(w->transform().position());
        wi.m_chassisConnectionPointCS = ToBt(local - rb->centerOfMass());
        wi.m_suspensionRestLength1 = w->suspensionDistance;
        wi.m_maxSuspensionTravelCm = w->suspensionDistance * 100;
        wi.m_wheelsRadius = w->radius;
        // Bullet multiplies the suspension force by the body's mass, so spring and damper are
        // divided by it here: 35000 N/m on 1400 kg becomes 25.
        wi.m_suspensionStiffness = w->suspensionSpring / m;
        wi.m_wheelsDampingCompression = w->suspensionDamper / m;
        wi.m_wheelsDampingRelaxation = w->suspensionDamper / m;
        wi.m_frictionSlip = w->frictionSlip;
        wi.m_rollInfluence = rollInfluence;
        // Each wheel may push with up to six times the car's weight, about 82 kN at 1400 kg, which
        // bounds the kick of a hard landing.
        wi.m_maxSuspensionForce = m * 9.81f * 6;
    }
    speed = engine::Magnitude(rb->velocity()) * 3.6f;
    // The order matters: Steering needs the fresh speed, Gearbox the direction from ReadInputs,
    // Engine the gear or shift just chosen, and Helpers the final steerInput. Gearbox sees the
    // revs of the previous step.
    ReadInputs();
    Steering(dt);
    Gearbox(dt);
    Engine(dt);
    Helpers(dt);
}

void CarController::AfterStep(float) {
    physics::Rigidbody* rb = rigid_.Get();
    if (!rb || !vehicle_) return;
    // A step that leaves the chassis without a place or a speed (a freshly built vehicle has been
    // seen to throw the car into NaN) would lose the car for good: put it back where the step
    // began, at rest, and build the vehicle again.
    if (btRigidBody* body = rb->native(); body && !Finite(*body)) {
        // The next StepBefore builds a new vehicle, so no bad values survive in the old one's
        // wheels.
        ReleaseVehicle();
        rb->SetVelocity(Vector3(0));
        rb->SetAngularVelocity(Vector3(0));
        rb->SetPositionAndRotation(impl_->posBefore, impl_->rotBefore);
        return;
    }
    speed = engine::Magnitude(rb->velocity()) * 3.6f;
    groundedWheels = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        WheelCollider* w = wheels[i];
        const btWheelInfo& wi = vehicle_->getWheelInfo(i);
        w->isGrounded = wi.m_raycastInfo.m_isInContact;
        groundedWheels += w->isGrounded;
        float travel = std::max(w->suspensionDistance, 1e-3f);
        // 0 is fully extended and 1 fully pressed in: 0.15 m left of 0.2 m of travel gives 0.25.
        w->compression =
            engine::mathf::Clamp01(1 - static_cast<float>(wi.m_raycastInfo.m_suspensionLength) / travel);
        // The rotation is in radians per step: 0.5 in 0.02 s is 25 rad/s, about 239 RPM.
        w->rpm = static_cast<float>(wi.m_deltaRotation) / std::max(1e-4f, engine::Time::fixedDeltaTime()) *
                 60 / (2 * engine::kPi);
        // Bullet's value is 1 at full grip and falls toward 0 as the tyre slides, so it is turned
        // around here.
        w->skid = 1 - static_cast<float>(wi.m_skidInfo);
        w->contactPoint = FromBt(wi.m_raycastInfo.m_contactPointWS);
        w->contactNormal = FromBt(wi.m_raycastInfo.m_contactNormalWS);
        // The wheel pose for the model; this clears the contact flag, so it comes last.
        vehicle_->updateWheelTransform(i, false);
        if (auto* model = w->wheelModel.Get()) {
            const btTransform& t = wi.m_worldTransform;
            model->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        }
    }
}

void CarController::Update() {
    Lights();
    Sounds();
    NitroFeedback();
}

void CarController::NitroFeedback() {
    for (auto& fx : nitroEffects)
        if (auto* go = fx.Get(); go && go->activeSelf() != boosting) go->SetActive(boosting);
    // The source is made on the first boost, so a car that never boosts has none.
    if (boosting && !nitroSource) {
        audio::AudioClipPtr clip = audio::Clips::Get("nitro");
        nitroSource =
            VehicleAudio::NewAudioSource(gameObject(), Vector3(0, 0.5f, -2), "Nitro Sound", 5, 120, 0.8f,
                                         const_cast<audio::AudioClip*>(clip.get()), true, false, false);
    }
    audio::AudioSource* src = nitroSource.Get();
    if (!src) return;
    if (boosting && !src->isPlaying() && src->isActiveAndEnabled()) src->Play();
    if (!boosting && src->isPlaying()) src->Stop();
}

void CarController::Lights() {
    brakeLightsOn = brakeInput > 0.1f;
    indicatorTimer_ += engine::Time::deltaTime();
    // Drops all whole seconds at once, so a frame of 2.3 s still lands on the right phase, 0.3.
    if (indicatorTimer_ >= 1) indicatorTimer_ -= std::floor(indicatorTimer_);
    indicatorBlinkOn = indicatorTimer_ < 0.5f;
    for (auto* l : lights_.Get(gameObject())) {
        bool on = false;
        switch (l->type) {
            case CarLightType::LowBeam:
                on = lowBeamHeadLightsOn || highBeamHeadLightsOn;
                break;
            case CarLightType::HighBeam:
                on = highBeamHeadLightsOn;
                break;
            case CarLightType::BrakeLight:
                // With the headlights on the brake lights glow as tail lamps, full when braking.
                if (!brakeLightsOn && (lowBeamHeadLightsOn || highBeamHeadLightsOn)) {
                    // The continue skips the Apply after the switch, which would put the lamp out
                    // again.
                    l->Apply(true, kTailLampShare);
                    continue;
                }
                on = brakeLightsOn;
                break;
            case CarLightType::ReverseLight:
                on = direction == -1;
                break;
            case CarLightType::IndicatorLeft:
                on = indicatorBlinkOn &&
                     (indicatorsOn == IndicatorsOn::Left || indicatorsOn == IndicatorsOn::All);
                break;
            case CarLightType::IndicatorRight:
                on = indicatorBlinkOn &&
                     (indicatorsOn == IndicatorsOn::Right || indicatorsOn == IndicatorsOn::All);
                break;
        }
        l->Apply(on);
    }
}

void CarController::Sounds() {
    // Seven engine layers cross-faded by RPM, on and off the throttle: the idle loop only near
    // idle, the low loop through the lower revs, the high loop from the middle up; off the throttle
    // the same layers play quieter.
    float r =
        engine::mathf::Clamp01((engineRPM - minEngineRPM) / std::max(1.0f, maxEngineRPM - minEngineRPM));
    // With the engine off, on, off and idle are all 0, so every layer below is silent.
    float on = engineRunning ? throttleInput : 0;
    float off = engineRunning ? 1 - throttleInput : 0;
    float idle = engineRunning ? engine::mathf::Clamp01(1 - r * 4) * 0.6f : 0;
    // Neighbouring layers overlap: at r = 0.4 low and medium are both at 0.5 and high is still 0.
    float low = engine::mathf::Clamp01(1 - std::fabs(r - 0.25f) / 0.3f);
    float med = engine::mathf::Clamp01(1 - std::fabs(r - 0.55f) / 0.3f);
    float high = engine::mathf::Clamp01((r - 0.45f) / 0.35f);
    // The order is the one the indices in vols below rely on.
    std::array<float, 7> v{high * on, med * on, low * on, idle, high * off, med * off, low * off};
    for (size_t i = 0; i < v.size(); ++i) engineSoundVolumes[i] = v[i] == 0 ? 0 : v[i] * gameSound;

    if (!engineSourcesMade_) {
        // Set before the sources are made, so a source that cannot be made is not tried again on
        // every frame.
        engineSourcesMade_ = true;
        const char* clips[] = {"engine_idle", "engine_low", "engine_high"};
        const char* names[] = {"Engine Idle Sound", "Engine Low Sound", "Engine High Sound"};
        for (size_t i = 0; i < engineSources.size(); ++i) {
            audio::AudioClipPtr clip = audio::Clips::Get(clips[i]);
            engineSources[i] =
                VehicleAudio::NewAudioSource(gameObject(), names[i], 5, 120, 0,
                                             const_cast<audio::AudioClip*>(clip.get()), true, true, false);
        }
    }
    // The high loop carries the medium layer too; off-throttle layers are the same loops, quieter.
    const auto& e = engineSoundVolumes;
    const float vols[3] = {e[3], e[2] + e[6] * kOffThrottle,
                           e[0] + e[4] * kOffThrottle + (e[1] + e[5] * kOffThrottle) * 0.8f};
    for (size_t i = 0; i < engineSources.size(); ++i) {
        audio::AudioSource* src = engineSources[i].Get();
        if (!src) continue;
        // The sum for the high loop can pass 1: at r = 0.55 on full throttle it is about 0.29 +
        // 0.8.
        src->volume = engine::mathf::Clamp01(vols[i]);
        src->pitch = EnginePitch(i);
        if (engineRunning && !src->isPlaying() && src->isActiveAndEnabled()) src->Play();
        if (!engineRunning && src->isPlaying()) src->Stop();
    }
}

float CarController::EnginePitch(size_t loop) const {
    // Each loop plays at the RPM over the RPM it was made at; the road speed lifts the whole engine
    // a little more, so the tone climbs over the gears instead of only within each one.
    const float rpm = std::max(engineRPM, minEngineRPM * 0.8f);
    const float road = 0.75f + 0.5f * engine::mathf::Clamp01(speed / std::max(maxspeed, 1.0f));
    // At 800 RPM and standing still, the idle loop plays at 800 / 1080 * 0.75, about 0.56; the
    // high loop at 6600 RPM and half of maxspeed plays at 2.
    return engine::mathf::Clamp(rpm / kEngineLoopRPM[loop] * road, 0.5f, 3.0f);
}

void CarController::OnCollisionEnter(const engine::Collision& c) {
    // Light touches, under 5 m/s of relative speed, and events without a contact never reach the
    // hook.
    if (c.contactCount < 1 || engine::Magnitude(c.relativeVelocity) < 5) return;
    if (const auto& collision = GameHooks::installed.collision) collision(*this, c);
}

}  // namespace vehicle

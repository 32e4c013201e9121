/*
 * Drives one pooled traffic car, splitting the work between physics steps and frames. FixedUpdate
 * eases the speed, steers and sets the velocity, then advances the lane change, whose steering
 * takes effect on the next step. Update only turns that state into lamp brightness and wheel spin.
 * The pool shares currentLine, changingLines and the speeds with the car: it writes them while
 * placing and spacing cars, and the car calls back to book and release lanes. A crash stops
 * steering and lane changing until OnReAligned resets the car.
 */
#include "game/traffic/KL_TrafficCar.hpp"

#include <cmath>

#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/Layers.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_LightBox.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Graphics.hpp"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Turns `a` towards `b` by a share of the angle between them and moves its length the same share.
Vector3 SlerpVector(const Vector3& a, const Vector3& b, float t) {
    // From (0,0,10) towards (20,0,0) at t = 0.5 this gives a vector turned by 45 degrees with
    // length 15, where a plain blend would cut the corner and come out shorter.
    t = engine::mathf::Clamp01(t);
    float la = engine::Magnitude(a), lb = engine::Magnitude(b);
    // A vector this short has no usable direction, as with a car starting from rest, so it is
    // blended plainly instead of divided by its length.
    if (la < 1e-6f || lb < 1e-6f) return engine::Lerp(a, b, t);
    Vector3 da = a / la, db = b / lb;
    // Rounding can push the dot product just outside -1 to 1, where acos gives NaN.
    float d = engine::mathf::Clamp(engine::Dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(d);
    float len = la + (lb - la) * t;
    if (angle < 1e-5f) return engine::Lerp(a, b, t);
    Vector3 axis = engine::Cross(da, db);
    // Opposite vectors leave no axis in their cross product, so one at right angles to da is
    // taken: from up, or from right when da is itself vertical.
    if (engine::SqrMagnitude(axis) < 1e-12f) {
        axis = engine::Cross(da, engine::kUp);
        if (engine::SqrMagnitude(axis) < 1e-12f) axis = engine::Cross(da, engine::kRight);
    }
    axis = engine::Normalized(axis);
    Vector3 dir = glm::angleAxis(angle * t, axis) * da;
    return dir * len;
}

}  // namespace

// Looked up again whenever the stored reference tests empty. The result can still be null, so
// callers check it.
KL_GamePlayHandler* KL_TrafficCar::Race() {
    if (!KL_GamePlayHandlerInstance) KL_GamePlayHandlerInstance = KL_GamePlayHandler::Instance();
    return KL_GamePlayHandlerInstance.Get();
}

KL_TrafficPooling* KL_TrafficCar::Pool() {
    if (!KL_TrafficPoolingInstance) KL_TrafficPoolingInstance = KL_TrafficPooling::Instance();
    return KL_TrafficPoolingInstance.Get();
}

// Without a race handler the answer is false, and the car then steers and changes lanes as in
// one-way traffic.
bool KL_TrafficCar::IsTwoWay() {
    auto* race = Race();
    return race && race->mode == KL_GamePlayHandler::Mode::TwoWay;
}

void KL_TrafficCar::Awake() {
    auto* go = gameObject();
    rigid = GetComponent<physics::Rigidbody>();
    if (rigid) {
        rigid->SetDrag(1);
        rigid->SetAngularDrag(4);
        rigid->SetMaxAngularVelocity(2.5f);
        // The body keeps its height and can turn only about the vertical axis, so a hit may spin
        // the car but not tip or lift it.
        rigid->SetConstraints(physics::kFreezePositionY | physics::kFreezeRotationX |
                              physics::kFreezeRotationZ);
    }
    for (auto* l : go->GetComponentsInChildren<render::Light>())
        l->renderMode = render::LightRenderMode::ForceVertex;

    // This search must stay ahead of the trigger volume built below, or it could pick that box
    // instead of the body.
    if (!bodyCollider) {
        engine::Log::Warning(go->name + kMissingColliderWarning);
        bodyCollider = go->GetComponentInChildren<physics::BoxCollider>(true);
    }
    if (bodyCollider) {
        auto& bodyT = bodyCollider->transform();
        auto* trig = engine::CreateGameObject("TriggerVolume");
        trig->transform().SetPositionAndRotation(bodyCollider->bounds().center, bodyT.rotation());
        trig->transform().SetParent(&transform(), true);
        trig->transform().SetLocalScale(bodyT.localScale());
        auto* box = trig->AddComponent<physics::BoxCollider>();
        Vector3 size = bodyCollider->size(), c = bodyCollider->center();
        box->SetSize(size);
        box->SetCenter(c);
        triggerCollider = box;
        box->SetIsTrigger(true);
        // The volume reaches forward from the body's rear end. With a body 4 long and centred on
        // 0, the box is 16 long and centred at 6, so it spans -2 to 14, which is 12 beyond the
        // front bumper.
        box->SetSize({1.5f * size.x, size.y, 4.0f * size.z});
        box->SetCenter({c.x, 0, c.z + 1.5f * size.z});
    }

    auto* race = Race();
    headlightsOn = race && race->dayOrNight == KL_GamePlayHandler::DayOrNight::Night;

    engineSoundSource = KL_CreateAudioSource::NewAudioSource(
        go, "Engine Sound", 2, 5, KL_API::GetSoundVolume(), engineSound, true, true, false);
    if (engineSoundSource) {
        engineSoundSource->pitch = 1.5f;
        // Heard only within its 5 m, as a car swishes past: a whole pool of engines held at their
        // far level would drown the player's own engine in one drone.
        engineSoundSource->rolloffMode = audio::RolloffMode::Linear;
    }

    currentSpeed = 0;
    targetSpeed = maxSpeed = predefinedMaxSpeed;

    int layer = -1;
    if (auto* props = KL_KorvelProperties::Instance()) layer = props->TrafficLayer();
    // The root too, so that the crash test and the near-miss rays see one layer.
    if (layer >= 0) {
        go->layer = layer;
        for (auto* ch : transform().children()) ch->gameObject()->layer = layer;
    }
    // Must follow the loop above, which puts the root's direct children, this volume among them,
    // on the traffic layer.
    if (triggerCollider) {
        int volume = engine::Layers::NameToLayer("TrafficCarVolume");
        if (volume >= 0) triggerCollider->gameObject()->layer = volume;
    }
}

// The interval is drawn once per car, so cars don't all ask together. With a timer of 10, the
// first request comes after 10 to 15 seconds and later ones at a fixed interval from the same
// range.
void KL_TrafficCar::Start() {
    float t = lineChangeTimer;
    float first = engine::Random::Range(t, t + 5);
    float rate = engine::Random::Range(t, t + 5);
    InvokeRepeating("ChangeLines", first, rate);
}

void KL_TrafficCar::ChangeLines() {
    // The schedule keeps running while the car is parked; a parked car takes no requests.
    if (!gameObject()->activeInHierarchy()) return;
    // A change under way is left alone: reversing it here would make ReservedLine name the wrong
    // lane.
    if (changingLines == ChangingLines::Right || changingLines == ChangingLines::Left) return;
    int draw = engine::Random::Range(0, 2);
    if (IsTwoWay()) return;
    // This is only a request. UpdateLaneChange books the lane or drops the request on a following
    // physics step.
    changingLines = draw == 0 ? ChangingLines::Left : ChangingLines::Right;
}

// A request that isn't booked yet gives -1, because the car is not yet listed in the neighbouring
// lane. A booked change to the right from lane 1 gives 2.
int KL_TrafficCar::ReservedLine() const {
    if (!hasStartedChangingLine || currentLine < 0) return -1;
    if (changingLines == ChangingLines::Right) return currentLine + 1;
    if (changingLines == ChangingLines::Left) return currentLine - 1;
    return -1;
}

void KL_TrafficCar::FixedUpdate() {
    float dt = engine::Time::fixedDeltaTime();
    float old = currentSpeed;
    float k = dt;
    if (crashed) {
        targetSpeed = 0;
    } else if (targetSpeed < currentSpeed) {
        // Braking eases three times as fast as speeding up. With a step of 0.02 s, going from 20
        // towards 10 gives 19.4, while going from 10 towards 20 gives 10.2.
        k = dt * 3;
    }
    k = engine::mathf::Clamp01(k);
    currentSpeed = currentSpeed + (targetSpeed - currentSpeed) * k;
    brakingOn = currentSpeed < old;
    // From here a wreck moves by physics alone. Its lane change freezes too, so a lane it booked
    // stays booked until the pool ends the change.
    if (crashed) return;

    bool twoWay = IsTwoWay();
    // steeringAngle is a world rotation near straight ahead. In two-way traffic it would swing
    // round the oncoming cars, which the pool places turned by 180 degrees.
    if (!twoWay) {
        Quaternion r = engine::Lerp(transform().rotation(), steeringAngle, dt * 3);
        if (rigid)
            rigid->SetRotation(r);
        else
            transform().SetRotation(r);
    }
    if (rigid) {
        Vector3 want = transform().forward() * currentSpeed;
        // A lane change ends within 0.75 m of the new lane's centre; driving straight, the car then
        // drifts gently onto the centre, so lanes stay clear for a car passing beside it.
        if (!twoWay && changingLines == ChangingLines::Straight && currentSpeed > 0.5f) {
            // A car 0.4 m off centre aims for 0.6 m/s sideways; from about 0.67 m the limit of 1
            // m/s applies.
            float laneX = 0;
            if (LaneCentre(currentLine, laneX))
                want.x += engine::mathf::Clamp((laneX - transform().position().x) * 1.5f, -1.0f, 1.0f);
        }
        rigid->SetVelocity(SlerpVector(rigid->velocity(), want, dt * 3));
        rigid->SetAngularVelocity(SlerpVector(rigid->angularVelocity(), Vector3(0), dt * 10));
    } else {
        transform().Translate(transform().forward() * currentSpeed * dt, engine::Space::World);
    }
    if (!twoWay) UpdateLaneChange();
}

bool KL_TrafficCar::LaneCentre(int lane, float& x) {
    auto* pool = Pool();
    if (!pool || lane < 0 || lane >= static_cast<int>(pool->lines.size()) || !pool->lines[lane].line)
        return false;
    x = pool->lines[lane].line->transform().position().x;
    return true;
}

void KL_TrafficCar::UpdateLaneChange() {
    if (currentLine < 0) return;  // parked, or a placement that found no lane
    // The unclamped lane decides below whether the car is already at the edge, since lanes run
    // from 0 to 3.
    int raw = currentLine;
    currentLine = engine::mathf::Clamp(currentLine, 0, 3);
    auto* pool = Pool();
    auto laneX = [&](int lane, float& x) {
        if (!pool || lane < 0 || lane >= static_cast<int>(pool->lines.size()) || !pool->lines[lane].line)
            return false;
        x = pool->lines[lane].line->transform().position().x;
        return true;
    };
    float x = transform().position().x;
    switch (changingLines) {
        case ChangingLines::Straight:
            hasStartedChangingLine = false;
            steeringAngle = engine::kIdentity;
            break;
        case ChangingLines::Right:
        case ChangingLines::Left: {
            bool right = changingLines == ChangingLines::Right;
            int to = right ? currentLine + 1 : currentLine - 1;
            float targetX = 0;
            if ((right ? raw >= 3 : raw <= 0) || !laneX(to, targetX)) {
                changingLines = ChangingLines::Straight;
                return;
            }
            // Moving right to a lane at x = 3.5, the car has arrived at 2.75.
            bool arrived = right ? x >= targetX - 0.75f : x <= targetX + 0.75f;
            if (arrived) {
                // The old lane is released before currentLine changes, because during the change
                // the car is listed in both lanes and currentLine still names the one to leave.
                pool->finishLineChanging(this, currentLine);
                hasStartedChangingLine = false;
                signalsOn = SignalsOn::Off;
                changingLines = ChangingLines::Straight;
                currentLine = to;
                return;
            }
            if (!hasStartedChangingLine) {
                // The pool refuses when a car in that lane is too close. The request is then
                // dropped, and the car waits for another ChangeLines.
                if (!pool->changeLine(this, to)) {
                    changingLines = ChangingLines::Straight;
                    return;
                }
                hasStartedChangingLine = true;
            }
            steeringAngle = engine::Euler(0, right ? 5.0f : -5.0f, 0);
            signalsOn = right ? SignalsOn::Right : SignalsOn::Left;
            break;
        }
    }
}

void KL_TrafficCar::OnCollisionEnter(const engine::Collision& c) {
    // spawnProtection counts up from 0 after each placement, so hits in the first half second
    // don't count as crashes.
    if (crashed || spawnProtection < 0.5f || c.layer == kLayerNoTrafficCrash) return;
    signalsOn = SignalsOn::All;
    crashed = true;
}

void KL_TrafficCar::OnReAligned(bool isJustStarted) {
    spawnProtection = 0;
    crashed = false;
    if (rigid) {
        rigid->SetVelocity(Vector3(0));
        rigid->SetAngularVelocity(Vector3(0));
    }
    changingLines = ChangingLines::Straight;
    signalsOn = SignalsOn::Off;
    float s = engine::Random::Range(minSpeed, maxSpeed);
    // The drawn speed also becomes predefinedMaxSpeed, because the pool restores targetSpeed from
    // it once the road ahead is clear.
    predefinedMaxSpeed = targetSpeed = s;
    // At the race start cars pull away from rest; those placed later appear already at speed.
    currentSpeed = isJustStarted ? 0 : s;
}

bool KL_TrafficCar::Blinks(const render::Light& l, bool leftSide, bool rightSide) const {
    if (!leftSide && !rightSide) return false;  // no side blinks: where the lamp sits doesn't matter
    // Measured in the car's own space, so left and right also hold for an oncoming car.
    float x = transform().InverseTransformPoint(l.transform().position()).x;
    return (leftSide && x < 0) || (rightSide && x > 0);
}

void KL_TrafficCar::Update() {
    float dt = engine::Time::deltaTime();
    spawnProtection += dt;

    signalTimer += dt;
    bool left = signalsOn == SignalsOn::Left || signalsOn == SignalsOn::All;
    bool right = signalsOn == SignalsOn::Right || signalsOn == SignalsOn::All;
    for (auto& l : signalLights) {
        if (!l) continue;
        if (signalsOn == SignalsOn::Off) {
            l->intensity = 0;
            continue;
        }
        if (Blinks(*l, left, right)) l->intensity = signalTimer < 0.5f ? 1.0f : 0.0f;
        RestartSignalCycle();
    }
    for (auto& l : headLights)
        if (l) l->intensity = headlightsOn ? 1.0f : 0.0f;
    // Boxes match lamps by index, so the sizes must agree before the loop.
    brakeBoxes_.resize(brakeLights.size());
    for (size_t i = 0; i < brakeLights.size(); ++i) {
        auto& l = brakeLights[i];
        if (!l) continue;
        auto* box = brakeBoxes_[i].Get(l->gameObject());
        if (brakingOn) {
            if (box) box->setBreaking(true);
            l->intensity = 1;
            // Braking wins over both tail light and signal: the lamp stays fully lit and doesn't
            // blink.
            continue;
        }
        if (box) box->setBreaking(false);
        l->intensity = headlightsOn ? 0.6f : 0.0f;
        if (box && !box->isEnableOnlyOnBreak() && box->isActingAsSignal()) {
            // Only the signalling side blinks, lit for the first half of each one-second cycle;
            // the other side keeps its tail-light level.
            if (Blinks(*l, left, right)) l->intensity = signalTimer < 0.5f ? 1.0f : 0.0f;
            RestartSignalCycle();
        }
    }

    // At speed 15 the wheels turn 300 degrees a second. The remainder keeps the angle small enough
    // for a float to hold finely.
    wheelRotation = std::fmod(wheelRotation + currentSpeed * 20 * dt, 360.0f);
    // The wheels' turn only shows in a window: headless keeps the angle and leaves the models be.
    if (render::Graphics::headless()) return;
    const Quaternion spin = engine::Euler(wheelRotation, 0, 0);
    for (auto& w : wheelModels)
        if (w) w->transform().SetLocalRotation(spin);
}

/*
 * Keeps the race's books and decides its end. Each frame Update adds up distance, score and timed
 * totals, then checks the timer, the target distance and the bomb, ending in Win, Lose or Explode,
 * which itself calls Win. The crashed flag ties it together: Win and Lose set it, Update,
 * FixedUpdate and OnCollisionEnter hold back the race rules while it is set, and Revive clears it.
 * The totals feed Rewards, which Win pays out, and KL_Bomb shows the bomb state kept here.
 */
#include "game/player/KL_PlayerHandler.hpp"

#include <cmath>

#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/engine/Math.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "platform/vehicle/WheelCollider.hpp"

using engine::Vector3;
using engine::mathf::SaturateToInt;

namespace {

// The settings asset, or its class defaults when the asset is missing.
const KL_KorvelProperties& Props() {
    static const KL_KorvelProperties defaults;
    const KL_KorvelProperties* p = KL_KorvelProperties::Instance();
    return p ? *p : defaults;
}

// The bomb's object among the car's children, if there is an active one.
engine::GameObject* ActiveBomb(engine::GameObject& car) {
    auto* t = car.transform().Find("Bomb");
    return (t && t->gameObject()->activeInHierarchy()) ? t->gameObject() : nullptr;
}

}  // namespace

vehicle::CarController* KL_PlayerHandler::CarController() {
    if (!carController) carController = GetComponent<vehicle::CarController>();
    return carController.Get();
}

physics::Rigidbody* KL_PlayerHandler::Rigid() {
    if (!rigid) rigid = GetComponent<physics::Rigidbody>();
    return rigid.Get();
}

void KL_PlayerHandler::OnEnable() {
    if (auto* car = CarController(); car && !car->engineRunning) car->StartEngine();
    // Distance is measured from the last position, so it has to start where the car stands now and
    // not at a stale point.
    previousPosition = transform().position();

    // One horn per car: a car shown again in the showroom reuses its horn.
    const auto& props = Props();
    engine::Transform* existing = nullptr;
    if (auto* all = transform().Find("All Audio Sources")) existing = all->Find("Horn");
    if (auto* src = existing ? existing->gameObject()->GetComponent<audio::AudioSource>() : nullptr) {
        src->volume = KL_API::GetSoundVolume();
        hornSource = src;
    } else {
        hornSource = KL_CreateAudioSource::NewAudioSource(
            gameObject(), "Horn", 10, 100, KL_API::GetSoundVolume(),
            props.hornClip.empty() ? nullptr : audio::Clips::Get(props.hornClip), true, false, false);
    }

    CheckGroundGap();

    for (auto* wheel : gameObject()->GetComponentsInChildren<vehicle::WheelCollider>(true))
        wheel->forceAppPointDistance = 0.15f;
}

// Sets the car on the ground by its first active wheel. The new height is the ground, plus the gap
// between car origin and wheel, the wheel radius and half the suspension travel: ground 0, gap
// 0.4, radius 0.35 and travel 0.2 give 0.85. With no wheel, or no ground within 10 units below,
// the car stays put.
void KL_PlayerHandler::CheckGroundGap() {
    auto wheels = gameObject()->GetComponentsInChildren<vehicle::WheelCollider>(false);
    if (wheels.empty()) return;
    auto* wheel = wheels.front();
    Vector3 wheelPos = wheel->transform().position();
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(wheelPos, Vector3(0, -1, 0), 10.0f, engine::Layers::kDefaultRaycast, &hit,
                                   physics::QueryTriggers::Collide))
        return;
    Vector3 pos = transform().position();
    pos.y = hit.point.y + std::abs(pos.y - wheelPos.y) + wheel->radius + 0.5f * wheel->suspensionDistance;
    transform().SetPosition(pos);
}

void KL_PlayerHandler::Update() {
    auto* gph = KL_GamePlayHandler::Instance();
    if (!gph || crashed || !gph->gameStarted) return;
    const auto& props = Props();
    const float dt = engine::Time::deltaTime();

    if (auto* car = CarController()) speed = car->speed;

    Vector3 pos = transform().position();
    // Every 1000 units driven add 1 to distance. Nothing counts before z = 0.1, but
    // previousPosition still moves along, so that stretch is not added later in one lump.
    if (pos.z >= 0.1f) distance += glm::length(pos - previousPosition) / 1000.0f;
    previousPosition = pos;

    // At speed 100 this earns 100 * 0.05 = 5 points a second.
    if (speed >= static_cast<float>(props._minimumSpeedForGainScore)) score += speed * dt * 0.05f;

    if (speed >= static_cast<float>(props._minimumSpeedForHighSpeed)) {
        highSpeedCurrent += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedCurrent = 0;
    }

    // In two-way races x at or below 0 is the oncoming side, and half the high-speed limit is
    // enough here. Leaving it resets the current stretch, while the total stays for Rewards.
    if (speed >= 0.5f * static_cast<float>(props._minimumSpeedForHighSpeed) && pos.x <= 0 &&
        gph->mode == KL_GamePlayHandler::Mode::TwoWay) {
        opposideDirectionCurrent += dt;
        opposideDirectionTotal += dt;
    } else {
        opposideDirectionCurrent = 0;
    }

    bool ended = false;
    if (isEndlessMode) {
        timeLeft += dt;
    } else {
        timeLeft -= dt;
        // The timer is tested before the distance, so running out of time in the frame that
        // reaches the target is still a loss. A bonus level is won by lasting until the time is up
        // and ignores the target.
        if (timeLeft < 0) {
            timeLeft = 0;
            if (isBonusLevel)
                Win();
            else
                Lose();
            ended = true;
        }
        if (!isBonusLevel && !ended && distance >= targetDistance) {
            Win();
            ended = true;
        }
    }

    comboTime += dt;

    // Skipped once the race has ended in this frame, because Explode would call Win again and pay
    // the rewards twice.
    if (!ended && gph->mode == KL_GamePlayHandler::Mode::Bomb) {
        if (speed > 80.0f) {
            if (!bombTriggered)
                bombTriggered = true;  // the arming frame changes nothing else
            else
                bombHealth += 5.0f * dt;
        } else if (bombTriggered) {
            // At 80 or slower an armed bomb loses 10 a second, so full health lasts 10 s; winning
            // it back at 5 a second takes twice as long.
            bombHealth -= 10.0f * dt;
        }
        // Runs whether the bomb is armed or not. OnCollisionEnter just subtracts health, possibly
        // to below 0, and leaves it to this check to set off the explosion.
        bombHealth = std::clamp(bombHealth, 0.0f, 100.0f);
        if (bombHealth <= 0) Explode();
    }

    // NearMiss sets comboTime back to 0, so a combo lapses 2 s after its last near miss.
    if (comboTime >= 2) combo = 0;

    CheckStatus();
}

// Throws the car up, spins and rolls it, and removes the bomb. It ends in Win, so a bomb race pays
// its rewards even though the car blew up.
void KL_PlayerHandler::Explode() {
    const auto& props = Props();
    if (!props.explosionEffect.empty()) {
        if (auto prefab = engine::Resources::LoadPrefab(props.explosionEffect))
            engine::Instantiate(prefab, transform().position(), transform().rotation());
    }
    if (auto* rb = Rigid()) {
        rb->AddForce(Vector3(0, 1, 0) * 10000.0f, physics::ForceMode::Impulse);
        rb->AddTorque(Vector3(0, 1, 0) * 10000.0f, physics::ForceMode::Impulse);
        rb->AddTorque(Vector3(0, 0, 1) * 10000.0f, physics::ForceMode::Impulse);
    }
    if (auto* bomb = ActiveBomb(*gameObject())) engine::Destroy(bomb);
    Win();
}

namespace {
// Puts the car upright at `target`, rolling forward down the road.
void PutBackOnRoad(KL_PlayerHandler& p, Vector3 target) {
    // With a rigid body the move goes through the body, which also clears the spin and sets the
    // speed to 12 along the road; without one, just the transform is placed.
    if (auto* rb = p.Rigid()) {
        rb->SetPosition(target);
        rb->SetRotation(engine::Quaternion(1, 0, 0, 0));
        rb->SetAngularVelocity(Vector3(0));
        rb->SetVelocity(Vector3(0, 0, 12));
    } else {
        p.transform().SetPositionAndRotation(target, engine::Quaternion(1, 0, 0, 0));
    }
}
}  // namespace

void KL_PlayerHandler::CheckStatus() {
    auto* gph = KL_GamePlayHandler::Instance();
    auto* rb = Rigid();
    if (!gph || !gph->gameStarted || (rb && rb->isKinematic())) return;
    Vector3 pos = transform().position();
    // More than 10 units off the middle, up or down counts as lost. The car returns to the middle,
    // 2.5 up and 15 further on.
    if (std::abs(pos.x) > 10.0f || std::abs(pos.y) > 10.0f) {
        PutBackOnRoad(*this, Vector3(0, 2.5f, pos.z + 15.0f));
    }
}

// Each reward is rounded down by itself, so two parts worth 10.6 pay 10 + 10 = 20, not 21.
// Products too large for an int are held at its limit instead of overflowing. The order matches
// the list handed to PlayerWon.
std::array<int, 4> KL_PlayerHandler::Rewards() const {
    const auto& props = Props();
    return {SaturateToInt(std::floor(distance * props._totalDistanceMoneyMP)),
            SaturateToInt(std::floor(static_cast<float>(nearMisses) * props._totalNearMissMoneyMP)),
            SaturateToInt(std::floor(highSpeedTotal * props._totalOverspeedMoneyMP)),
            SaturateToInt(std::floor(opposideDirectionTotal * props._totalOppositeDirectionMP))};
}

namespace {
// Takes control away, cuts the engine, turns on all indicators and adds drag so the car rolls to a
// stop. Revive undoes each of these, so a change here needs its counterpart there.
void StopCar(KL_PlayerHandler& p) {
    if (auto* car = p.CarController()) {
        vehicle::Vehicles::SetControl(car, false);
        car->engineRunning = false;
        car->indicatorsOn = vehicle::IndicatorsOn::All;
    }
    if (auto* rb = p.Rigid()) rb->SetDrag(1);
}
}  // namespace

void KL_PlayerHandler::Win() {
    crashed = true;
    StopCar(*this);
    // Worked out once, so the coins paid and the figures given to PlayerWon agree.
    std::array<int, 4> rewards = Rewards();
    // The rewards and the next level are saved together, or neither is.
    prefs::Transaction save;
    for (int r : rewards) KL_API::AddCurrency(r);
    if (auto* gph = KL_GamePlayHandler::Instance()) gph->PlayerWon(this, rewards);
}

// Ends the race as Win does, but pays nothing.
void KL_PlayerHandler::Lose() {
    crashed = true;
    StopCar(*this);
    if (auto* gph = KL_GamePlayHandler::Instance()) gph->PlayerLose(this);
}

void KL_PlayerHandler::Revive() {
    ForgetSideCars();
    // After a timeout timeLeft is 0, and without extra time the next Update would end the race
    // again at once.
    if (!isBonusLevel) timeLeft += 30;
    crashed = false;
    canCrash = true;
    auto* car = CarController();
    if (car) {
        car->engineRunning = true;
        vehicle::Vehicles::SetControl(car, true);
    }
    // Replaces the stopping drag of 1 set by StopCar; without a controller there is no normal
    // value to restore, so the drag stays.
    if (auto* rb = Rigid(); rb && car) rb->SetDrag(car->normalDrag);
    if (car) car->indicatorsOn = vehicle::IndicatorsOn::Off;
    // Keeps the z where the car stopped, so a revive neither loses nor skips road.
    PutBackOnRoad(*this, Vector3(0, 1, transform().position().z));
}

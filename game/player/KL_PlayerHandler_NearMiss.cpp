// The player car's physics-step and collision rules: side rays for near misses and their combo
// bonus, the forward ray that flashes the car ahead out of the lane, the horn and siren, and the
// crash test.
#include <cmath>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/vehicle/CarController.hpp"

using engine::Vector3;

namespace {

const KL_KorvelProperties& Props() {
    static const KL_KorvelProperties defaults;
    const KL_KorvelProperties* p = KL_KorvelProperties::Instance();
    return p ? *p : defaults;
}

// The name of the traffic car a ray sees, or empty when it sees none (a trigger counts as none).
std::string SeenCar(const Vector3& origin, const Vector3& dir, float length, engine::LayerMask mask) {
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(origin, dir, length, mask, &hit, physics::QueryTriggers::Collide))
        return {};
    if (hit.isTrigger || !hit.collider) return {};
    engine::Transform* t = hit.transform();
    return t ? t->gameObject()->name : std::string();
}

}  // namespace

void KL_PlayerHandler::FixedUpdate() {
    auto* gph = KL_GamePlayHandler::Instance();
    if (gph && !crashed && gph->gameStarted) {
        CheckNearMiss();
    } else {
        // The race is over (or not begun): a horn still held goes quiet, and the cars that were
        // beside the car when it ended are not near misses later.
        if (auto* horn = hornSource.Get()) HornStep(*horn, false, engine::Time::deltaTime());
        if (crashed) {
            currentTrafficCarNameLeft.clear();
            currentTrafficCarNameRight.clear();
        }
    }
}

void KL_PlayerHandler::CheckNearMiss() {
    const auto& props = Props();
    const float dt = engine::Time::deltaTime();
    vehicle::CarController* car = CarController();
    const bool highBeams = car && car->highBeamHeadLightsOn;

    engine::GameObject* com = car ? car->COM.Get() : nullptr;
    if (com) {
        const Vector3 origin = com->transform().position();
        const Vector3 right = transform().right();
        const engine::LayerMask mask = props.trafficCarsLayer;
        const float minSpeed = static_cast<float>(props._minimumSpeedForGainScore);

        std::string left = SeenCar(origin, -right, 2, mask);
        if (!left.empty()) {
            currentTrafficCarNameLeft = std::move(left);
        } else {
            if (!currentTrafficCarNameLeft.empty() && speed > minSpeed) NearMiss(KL_NearMissSide::Left);
            currentTrafficCarNameLeft.clear();
        }

        std::string rightSeen = SeenCar(origin, right, 2, mask);
        if (!rightSeen.empty()) {
            currentTrafficCarNameRight = std::move(rightSeen);
        } else {
            if (!currentTrafficCarNameRight.empty() && speed > minSpeed) NearMiss(KL_NearMissSide::Right);
            currentTrafficCarNameRight.clear();
        }

        if (highBeams) {
            physics::RaycastHit hit;
            if (physics::Physics::Raycast(origin, transform().forward(), 40, mask, &hit,
                                          physics::QueryTriggers::Collide) &&
                hit.collider && !hit.isTrigger) {
                if (engine::Transform* t = hit.transform()) t->gameObject()->SendMessage("ChangeLines");
            }
        }
    }

    if (auto* horn = hornSource.Get()) HornStep(*horn, highBeams, dt);
}

void KL_PlayerHandler::HornStep(audio::AudioSource& horn, bool on, float dt) {
    const float target = on ? 1.0f : 0.0f;
    horn.volume += (target - horn.volume) * engine::mathf::Clamp01(dt * 25);
    if (!on) {
        if (horn.isPlaying()) horn.Stop();
        return;
    }
    if (sirenFitted && sirenFitted(*gameObject())) {
        const auto& props = Props();
        horn.clip = props.sirenAudioClip.empty() ? nullptr : audio::Clips::Get(props.sirenAudioClip);
    }
    if (!horn.isPlaying()) horn.Play();
}

void KL_PlayerHandler::NearMiss(KL_NearMissSide side) {
    ++combo;
    if (maxCombo <= combo) maxCombo = combo;
    ++nearMisses;
    comboTime = 0;
    const float b = static_cast<float>(combo) / 1.5f;
    const float bonus = b < 1 ? 100.0f : std::min(b, 20.0f) * 100.0f;
    score += bonus;
    if (!OnNearMiss.Empty()) OnNearMiss.Raise(this, static_cast<int32_t>(bonus), side);
}

void KL_PlayerHandler::ForgetSideCars() {
    currentTrafficCarNameLeft.clear();
    currentTrafficCarNameRight.clear();
}

void KL_PlayerHandler::OnCollisionEnter(const engine::Collision& collision) {
    auto* gph = KL_GamePlayHandler::Instance();
    if (!gph || !canCrash || crashed) return;
    const auto& props = Props();
    const float magnitude = engine::Magnitude(collision.impulse);
    if (!std::isfinite(magnitude)) return;  // a broken contact report is no crash
    const float i = magnitude / 1000.0f;
    if (i < static_cast<float>(props._minimumCollisionForGameOver)) return;
    if (props.trafficCarsLayer != (1u << (static_cast<unsigned>(collision.layer) % 32u))) return;

    combo = 0;
    if (gph->mode == KL_GamePlayHandler::Mode::Bomb) {
        bombHealth -= 3 * i;
        return;
    }
    ForgetSideCars();
    if (isEndlessMode)
        Win();  // an endless run always ends paid
    else
        Lose();
}

#pragma once
// The player car's race record and referee: distance, score, high-speed and oncoming-lane time,
// the timer, the bomb's health, road recovery, the four coin rewards, win, loss and revive.
// Near misses, the crash test and the horn (physics and collision steps) extend this component.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/player/KL_NearMissSide.hpp"
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}
namespace physics {
class Rigidbody;
}
namespace audio {
class AudioSource;
}

class KL_PlayerHandler : public engine::Component {
  public:
    using onNearMiss = std::function<void(KL_PlayerHandler* player, int32_t score, KL_NearMissSide side)>;
    // Raised for every near miss, with the bonus truncated to an integer.
    static inline engine::Event<KL_PlayerHandler*, int32_t, KL_NearMissSide> OnNearMiss;

    engine::Ref<vehicle::CarController> carController;
    engine::Ref<physics::Rigidbody> rigid;
    bool canCrash = true;
    bool isEndlessMode = false;
    bool isBonusLevel = false;
    bool isTutorial = false;
    float cameraDistanceAdd = 0;
    float cameraHeightAdd = 0;
    float cameraRotationAdd = 0;
    float cameraShakeThresholdAdd = 0;
    float maxAdditionalTorque = 300;
    float maxBrakeTorque = 2000;
    float maxSpeed = 360;
    float maxRPM = 7000;
    engine::Ref<engine::GameObject> bestHandlingCOM;
    engine::Ref<engine::GameObject> idealHandlingCOM;
    float damage = 0;
    bool crashed = false;
    float score = 0;
    float timeLeft = 100;
    float targetDistance = 0;
    int32_t combo = 0;
    int32_t maxCombo = 0;
    float speed = 0;
    float distance = 0;
    float highSpeedCurrent = 0;
    float highSpeedTotal = 0;
    float opposideDirectionCurrent = 0;
    float opposideDirectionTotal = 0;
    int32_t nearMisses = 0;
    float comboTime = 0;
    engine::Vector3 previousPosition{0};
    std::string currentTrafficCarNameLeft;
    std::string currentTrafficCarNameRight;
    bool bombTriggered = false;
    float bombHealth = 100;
    engine::Ref<audio::AudioSource> hornSource;

    // The car controller and rigid body on the car's own object, cached (looked up again when gone).
    vehicle::CarController* CarController();
    physics::Rigidbody* Rigid();

    void Win();
    void Lose();
    void Revive();

    // The four coin rewards of a won race: distance, near misses, high speed, opposite direction.
    std::array<int, 4> Rewards() const;

    void OnEnable() override;
    void Update() override;

    // Near misses, the horn and the crash test (KL_PlayerHandler_NearMiss.cpp).
    // Whether an active, enabled siren part is fitted on the car; set by the garage's siren part.
    static inline std::function<bool(engine::GameObject& car)> sirenFitted;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void CheckGroundGap();
    void CheckStatus();
    void Explode();
    void CheckNearMiss();
    void NearMiss(KL_NearMissSide side);
    void HornStep(audio::AudioSource& horn, bool on, float dt);
    // Cars seen beside the car and the last speed, forgotten at a crash and a revive.
    void ForgetSideCars();
};

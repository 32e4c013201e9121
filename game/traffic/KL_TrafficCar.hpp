#pragma once
// A traffic car: drives straight along its lane at a speed easing towards a target, changes lanes
// with its signals on when told to, stops when it crashes, and runs its lights and wheel spin.
// The traffic pool places it, resets it (OnReAligned), sets its target speed and books its lane changes.
#include <string>
#include <vector>

#include "game/traffic/LaneCars.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Light.hpp"

class KL_GamePlayHandler;
class KL_LightBox;
class KL_TrafficPooling;

class KL_TrafficCar : public engine::Component {
  public:
    enum class ChangingLines { Straight = 0, Right = 1, Left = 2 };
    enum class SignalsOn { Off = 0, Right = 1, Left = 2, All = 3 };

    engine::Ref<KL_GamePlayHandler> KL_GamePlayHandlerInstance;
    engine::Ref<KL_TrafficPooling> KL_TrafficPoolingInstance;
    engine::Ref<physics::Rigidbody> rigid;
    engine::Ref<physics::BoxCollider> bodyCollider;
    engine::Ref<physics::BoxCollider> triggerCollider;
    bool crashed = false;
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = -1;
    bool hasStartedChangingLine = false;
    float predefinedMaxSpeed = 30;
    float lineChangeTimer = 10;
    float minSpeed = 15;
    float maxSpeed = 30;
    float currentSpeed = 0;
    float targetSpeed = 0;
    engine::Quaternion steeringAngle{1, 0, 0, 0};
    std::vector<engine::Ref<engine::GameObject>> wheelModels;
    float wheelRotation = 0;
    std::vector<engine::Ref<render::Light>> headLights, brakeLights, signalLights;
    bool headlightsOn = false;
    bool brakingOn = false;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0;
    float spawnProtection = 0;
    audio::AudioClipPtr engineSound;
    engine::Ref<audio::AudioSource> engineSoundSource;
    // Where the pool's lanes list this car; kept by the lanes.
    LaneCars::Places lanePlaces;

    // Asks for a lane change (the car's own schedule, or the player flashing it).
    void ChangeLines();
    // Reset after the pool has placed the car.
    void OnReAligned(bool isJustStarted);

    // The lane the car is booked into while it changes lanes, or -1.
    int ReservedLine() const;

    ENGINE_MESSAGES(engine::Msg("ChangeLines", &KL_TrafficCar::ChangeLines))

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    static constexpr const char* kMissingColliderWarning =
        "is missing collider in KL_TrafficCar script. Select your vehicle collider. Assigning collider "
        "automatically now, but it may select the wrong collider now...";

  private:
    KL_GamePlayHandler* Race();
    KL_TrafficPooling* Pool();
    bool IsTwoWay();
    bool LaneCentre(int lane, float& x);
    void UpdateLaneChange();
    bool Blinks(const render::Light& l, bool leftSide, bool rightSide) const;
    void RestartSignalCycle() {
        if (signalTimer >= 1) signalTimer = 0;
    }
    // The glow box of each brake lamp, looked up again only when a lamp's make-up changes.
    std::vector<engine::CachedComponent<KL_LightBox>> brakeBoxes_;
};

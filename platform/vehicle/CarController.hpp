#pragma once
// The car controller: engine, automatic gearbox, brakes, steering with its speed limit and
// helper, nitro, lights and speed, on Bullet's ray-cast vehicle. It reads a CarInputs record each
// physics step: from the input source hook while it has control, or as set by an outside driver.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/vehicle/CarInputs.hpp"
#include "platform/vehicle/CarLight.hpp"
#include "platform/vehicle/WheelCollider.hpp"

class btRaycastVehicle;

namespace vehicle {

struct Gear {
    float ratio = 1;
    int maxSpeed = 100;               // km/h, the top of this gear
    int targetSpeedForNextGear = 90;  // km/h, the speed the next gear needs
};

enum class IndicatorsOn { Off = 0, Left = 1, Right = 2, All = 3 };

class CarController : public engine::Component {
  public:
    CarController();
    ~CarController() override;

    // ---- Parts (found at creation when not set) ----
    std::vector<WheelCollider*> wheels;
    engine::Ref<engine::GameObject> COM;     // centre-of-mass marker; the body's mass centre follows it
    engine::Ref<engine::GameObject> driver;  // optional driver model
    engine::Prefab source;                   // the template this car was built from (for spawning)

    // ---- Control ----
    bool canControl = true;
    bool externalController = false;  // an outside driver (AI, tests) sets `inputs` itself
    bool engineRunning = false;
    bool runEngineAtAwake = true;
    CarInputs inputs;  // what the next step uses
    void StartEngine();
    void KillEngine();

    // ---- Engine and gearbox ----
    float engineTorque = 380;    // N·m at the peak of the curve
    float additionalTorque = 0;  // added on top (engine upgrades)
    float minEngineRPM = 800;
    float maxEngineRPM = 7000;
    float gearShiftUpRPM = 6000;  // the gearbox goes up only at or above this and the gear's next-gear speed
    float gearShiftDownRPM = 2500;
    float gearShiftingDelay = 0.1f;  // s without drive while a gear changes
    float finalRatio = 3.4f;
    std::vector<Gear> gears;
    bool automaticGear = true;
    float maxspeed = 240;  // km/h
    float engineRPM = 0;
    int currentGear = 0;
    int direction = 1;  // +1 forward, -1 reverse
    bool changingGear = false;

    // ---- Brakes ----
    float brakeTorque = 2000;      // N·m per wheel at full brake
    float handbrakeTorque = 4000;  // N·m on the handbrake wheels
    float engineBrakeTorque = 60;  // N·m per wheel off the throttle

    // ---- Steering ----
    float steerAngle = 40;                   // degrees at a standstill
    float highspeedsteerAngle = 5;           // degrees at highspeedsteerAngleAtspeed and above
    float highspeedsteerAngleAtspeed = 200;  // km/h
    float extraSteerAngle = 3;               // degrees the second curve adds at high speed
    float extraSteering = 0;                 // share of the second curve (handling upgrades)
    // At speed full lock turns the car no faster than this, degrees per second, for a car of
    // kYawReferenceMass; a heavier car less (by the square root of the mass ratio), and the
    // handling upgrades more. Wider wheels would only scrub the tyres. 0: no such limit.
    float maxYawRate = 45;
    static constexpr float kYawReferenceMass = 1400;  // kg
    static constexpr float kExtraYawRate = 0.3f;      // share the whole second curve adds
    float steeringSensitivity = 8;                    // input change per second toward the raw input
    // Beyond this share of full input the input grows at only steerBuildRate of that pace, so a tap
    // answers at once and a longer hold keeps steering more without throwing the car across.
    float steerQuickShare = 0.5f;
    float steerBuildRate = 0.08f;
    bool counterSteering = true;
    float counterSteeringFactor = 0.5f;
    bool steeringHelper = true;
    // 0..1 per step: the velocity turns with the car and its sideways slide goes into the line
    // the wheels roll along, keeping the speed.
    float steerHelperLinearVelStrength = 0.8f;
    float steerHelperAngularVelStrength = 0.5f;  // 0..1 per step, holds the yaw rate to what the wheels ask
    float rollInfluence = 0.1f;                  // 0 no body roll from the tyres .. 1 full
    float rawSteerInput = 0;
    float counterSteerInput = 0;
    float steerInput = 0;  // after smoothing, helper and hook: what the wheels get
    // The steering limit at the current speed, degrees.
    float CurrentSteerAngle() const;
    // The yaw rate full lock may ask for at speed, degrees per second (0: no limit).
    float YawRateLimit() const;
    // A steering input that turns the car toward a heading (degrees from +z, positive right):
    // a 15° error asks for full lock, times the gear direction.
    float SteerToward(float headingDegrees) const;

    // ---- Nitro ----
    bool useNOS = false;        // nitro enabled
    float NoS = 100;            // amount 0..100
    float NoSConsumption = 20;  // per second while boosting: a full amount lasts a 5 s burst
    float NoSRegenerate = 10;   // per second when not
    float NoSTorqueMultiplier = 1.6f;
    float NoSExtraSpeed = 30;  // km/h over maxspeed while boosting
    // Forward push while boosting, m/s²: the drive wheels are at their grip already in the lower
    // gears, so the torque alone would hardly be felt there.
    float NoSPush = 6;
    bool boosting = false;
    // Shown while boosting (the exhaust flames); the "nitro" clip plays with them.
    std::vector<engine::Ref<engine::GameObject>> nitroEffects;
    engine::Ref<audio::AudioSource> nitroSource;

    // ---- Lights ----
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    IndicatorsOn indicatorsOn = IndicatorsOn::Off;
    bool brakeLightsOn = false;
    static constexpr float kTailLampShare = 0.35f;  // brake lights as tail lamps, of their full glow
    bool indicatorBlinkOn = false;                  // the blink phase, 0.5 s on, 0.5 s off

    // ---- Body ----
    float normalDrag = 0.01f;  // the body's linear drag while driving

    // ---- State ----
    float speed = 0;  // km/h, body speed
    float throttleInput = 0, brakeInput = 0, handbrakeInput = 0, boostInput = 0;
    int groundedWheels = 0;

    // ---- Sound ----
    float gameSound = 0;  // the game's sound volume as last read, 0 until the sounds are made
    // Engine sound volumes (high, medium, low, idle, off-throttle high, medium, low), each
    // already scaled by gameSound.
    std::array<float, 7> engineSoundVolumes{};
    // The engine loops the car plays (idle, low, high), made on its first frame; their volumes
    // follow engineSoundVolumes and their pitch the RPM over each loop's recorded RPM.
    std::array<engine::Ref<audio::AudioSource>, 3> engineSources;
    static constexpr std::array<float, 3> kEngineLoopRPM{1080, 1800, 3300};
    static constexpr float kOffThrottle = 0.45f;  // off-throttle layers against on-throttle ones
    // The pitch an engine loop (0 idle, 1 low, 2 high) plays at now.
    float EnginePitch(size_t loop) const;

    physics::Rigidbody* rigid() const { return rigid_.Get(); }
    btRaycastVehicle* native() const { return vehicle_.get(); }
    // Rebuilds the wheels (after a wheel change or a new radius).
    void RefreshWheels();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    // Internal: around each physics step.
    void StepBefore(float dt);
    void AfterStep(float dt);

  private:
    void ReadInputs();
    void Steering(float dt);
    void Engine(float dt);
    void Gearbox(float dt);
    void Helpers(float dt);
    void Lights();
    void Sounds();
    void NitroFeedback();
    bool EnsureVehicle();
    void ReleaseVehicle();
    float TorqueCurve(float rpm) const;

    engine::Ref<physics::Rigidbody> rigid_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float gearTimer_ = 0;
    float indicatorTimer_ = 0;
    bool soundsCreated_ = false;
    bool engineSourcesMade_ = false;
    engine::CachedComponentsInChildren<CarLight> lights_;
};

}  // namespace vehicle

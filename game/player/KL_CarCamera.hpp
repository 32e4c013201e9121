#pragma once
// The race camera rig: follows the player's car in the top, chase or hood view, and after a won
// race watches the car drive away (the finish fly-by). The camera and the shake sit on children.
#include <cstdint>

#include "platform/engine/Engine.hpp"

namespace physics {
class Rigidbody;
}
namespace render {
class Camera;
}
namespace vehicle {
class HoodCamera;
}
class KL_PlayerHandler;
class KL_CarCameraShake;

class KL_CarCamera : public engine::SceneInstance<KL_CarCamera> {
  public:
    enum class CameraMode : int32_t { Top = 0, TPS = 1, FPS = 2 };

    CameraMode cameraMode = CameraMode::Top;  // view drawn this frame
    int32_t cameraSwitchCount = 1;            // selected view, 0..2
    engine::Ref<vehicle::HoodCamera> hoodCam;
    float targetFieldOfView = 50;
    float topFOV = 48;
    float tpsFOV = 55;
    float fpsFOV = 65;
    engine::Ref<engine::GameObject> playerCar;  // the followed car
    engine::Ref<physics::Rigidbody> playerRigid;
    bool gameover = false;  // the finish fly-by is on
    engine::Ref<render::Camera> cam;
    engine::Ref<KL_CarCameraShake> cameraShake;
    engine::Vector3 targetPosition{0, 0, 50};
    engine::Vector3 pastFollowerPosition{0};
    engine::Vector3 pastTargetPosition{0};
    float distance = 12;  // m behind the car
    float height = 8.5f;  // m
    float rotation = 30;  // downward pitch, degrees
    float speed = 0;      // the car's speed in km/h, smoothed
    float carShakeThresholdAdd = 0;
    engine::Ref<engine::GameObject> mirrors;

    // The rig that started last; a weak handle, so a rig gone with its scene tests false.

    void ChangeCamera();
    void shake();

    void OnPlayerSpawned(KL_PlayerHandler* player);
    void OnPlayerCrashed(KL_PlayerHandler* player);  // passed the finish line: the fly-by
    void OnChangeCameraInput();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Exposed for tests: the top view's glide toward its target in the scene's first seconds.
    engine::Vector3 SmoothApproach(const engine::Vector3& pastPosition,
                                   const engine::Vector3& pastTargetPosition,
                                   const engine::Vector3& targetPosition, float delta) const;

  private:
    void TOP();
    void TPS();
    void FPS();
    void FlyBy();

    engine::Subscription spawnedSubscription_;
    engine::Subscription finishSubscription_;
    engine::Subscription cameraChangeSubscription_;
};

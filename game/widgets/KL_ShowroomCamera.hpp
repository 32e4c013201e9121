#pragma once
// The menu's camera: circles the showroom car on its own, turns with the player's drags and keeps
// its height between two angles.
#include "platform/engine/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"

class KL_ShowroomCamera : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;  // the point circled
    float distance = 8;                      // metres
    bool orbitingNow = true;
    float orbitSpeed = 5;  // degrees per second
    float minY = 5;        // lowest and highest pitch, degrees
    float maxY = 35;
    float dragSpeed = 10;
    float orbitX = 0;  // yaw, degrees; keeps growing
    float orbitY = 0;  // pitch above the horizontal, degrees

    void ToggleAutoRotation(bool state) { orbitingNow = state; }
    // A drag of the showroom: right turns the view around the car, up lowers the camera.
    void OnDrag(const ui::PointerEventData& e);
    // Wrapped once by a full turn either way, then clamped.
    static float ClampAngle(float angle, float min, float max);

    void LateUpdate() override;
};

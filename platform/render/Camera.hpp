#pragma once
// Cameras: what they see (field of view, clip planes, layers), how they clear, and in which order
// they draw (depth, lower first).
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Layers.hpp"

namespace render {

using engine::Color;
using engine::Matrix4;
using engine::Vector3;

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

// Part of the screen a camera draws into, 0..1 from the lower left.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public engine::Component {
  public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;
    engine::LayerMask cullingMask = engine::Layers::kAll;
    ViewRect rect;

    // The enabled camera tagged "MainCamera", else the first enabled one; null when none.
    static Camera* main();
    // Enabled cameras on active objects, by depth (creation order breaks ties).
    static std::vector<Camera*> allCameras();
    // Every live camera, creation order.
    static const std::vector<Camera*>& All();

    bool isRendering() const {
        return gameObject() && !gameObject()->destroyPending() && isActiveAndEnabled();
    }
    // Width over height of this camera's part of the screen.
    float aspect() const;
    // World to camera space: y up, +z forward, +x right (left-handed).
    Matrix4 worldToCameraMatrix() const;
    // To GL clip space; flips z so that +x stays on the viewer's right.
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    // x, y in 0..1 from the lower left; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 WorldToScreenPoint(const Vector3& p) const;
};

}  // namespace render

#pragma once
// Lights: the sun (directional), lamps (point) and headlights (spot).
#include <vector>

#include "platform/engine/GameObject.hpp"

namespace render {

using engine::Color;

enum class LightType { Directional, Point, Spot };
// Kept for the game's traffic lights; every light is lit per pixel here.
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light : public engine::Component {
  public:
    Light();
    explicit Light(LightType t) : Light() { type = t; }
    ~Light() override;

    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;       // point and spot
    float spotAngle = 30.0f;   // full cone, degrees
    float innerSpotAngle = 0;  // full-bright core, degrees (0 = 60% of the cone)
    LightRenderMode renderMode = LightRenderMode::Auto;

    bool isShining() const;
    // Every live light, creation order.
    static const std::vector<Light*>& All();
};

}  // namespace render

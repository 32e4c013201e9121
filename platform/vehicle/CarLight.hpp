#pragma once
// A lamp of a car. The controller sets `lit` and `intensity` each frame from its light flags;
// a render light on the same object follows them.
#include "platform/engine/GameObject.hpp"
#include "platform/render/Light.hpp"

namespace vehicle {

enum class CarLightType { LowBeam, HighBeam, BrakeLight, ReverseLight, IndicatorLeft, IndicatorRight };

class CarLight : public engine::Component {
  public:
    CarLightType type = CarLightType::LowBeam;
    bool lit = false;
    float intensity = 0;
    float maxIntensity = 1;
    engine::Color color = engine::Color::White();
    // On at `share` of its full intensity (brake lights are the tail lamps at a share when not braking).
    void Apply(bool on, float share = 1);

  private:
    engine::CachedComponent<render::Light> light_;
};

}  // namespace vehicle

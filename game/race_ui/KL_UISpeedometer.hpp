#pragma once
// The needle dial: labels its scale from the car's top speed and turns its needle with the speed.
#include <vector>

#include "platform/engine/Engine.hpp"

namespace ui {
class Image;
class Text;
}  // namespace ui

class KL_UISpeedometer : public engine::Component {
  public:
    float endRotation = 0;    // needle angle at top speed (degrees)
    float startRotation = 0;  // needle angle at 0, read from the needle at start
    float maxSpeed = 0;       // top of the scale, km/h
    engine::Ref<ui::Image> arrow;
    engine::Ref<engine::GameObject> numbers;
    std::vector<engine::Ref<ui::Text>> speedometerNumbers;

    void setMaxSpeed(float maxSpeed);
    void updateSpeed(float currentSpeed);

    void Start() override;
};

#include "game/race_ui/KL_UISpeedometer.hpp"

#include <cmath>

#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

void KL_UISpeedometer::Start() {
    if (auto* needle = arrow.Get()) startRotation = needle->transform().eulerAngles().z;
}

void KL_UISpeedometer::setMaxSpeed(float m) {
    maxSpeed = m;
    const float step = m / 10.0f;
    speedometerNumbers.clear();
    if (auto* n = numbers.Get())
        for (auto* t : n->GetComponentsInChildren<ui::Text>()) speedometerNumbers.emplace_back(t);
    // The first label is the zero mark and keeps the scene's text; round tens get a number.
    float v = step;
    for (size_t i = 1; i < speedometerNumbers.size(); ++i) {
        if (auto* label = speedometerNumbers[i].Get())
            label->text = std::fmod(v, 10.0f) == 0.0f ? engine::FormatFixed(v, 0) : std::string();
        v += step;
    }
}

void KL_UISpeedometer::updateSpeed(float s) {
    auto* needle = arrow.Get();
    if (!needle) return;
    // A car without a top speed would put NaN on the dial: leave the needle at rest.
    const float fraction = (maxSpeed > 0 && std::isfinite(s)) ? s / maxSpeed : 0.0f;
    engine::Vector3 e = needle->transform().eulerAngles();
    e.z = startRotation + fraction * (endRotation - startRotation);
    needle->transform().SetEulerAngles(e);
}

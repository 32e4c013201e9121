/*
 * Turns the time since the high beams came on into the first or second half of a beat and lights
 * the lamps of that phase. The time returns to 0 when the beams go off or the component is
 * disabled, so flashing restarts at the beginning of a beat.
 */
#include "game/garage/SirenLightBar.hpp"

#include <cmath>

#include "platform/render/Light.hpp"
#include "platform/vehicle/CarController.hpp"

void SirenLightBar::Update() {
    if (!car_) car_ = GetComponentInParent<vehicle::CarController>();
    auto* car = car_.Get();
    const bool on = car && car->highBeamHeadLightsOn;
    time_ = on ? time_ + engine::Time::deltaTime() : 0;
    Show(on, time_);
}

void SirenLightBar::OnDisable() {
    time_ = 0;
    Show(false, 0);
}

void SirenLightBar::Show(bool on, float time) {
    flashing_ = on;
    const float beat = time * flashesPerSecond;
    // At 3 flashes per second, 0.25 s gives a beat of 0.75; doubled that is 1.5, so half is 1 and
    // the phase 1 lamps light.
    const int half = static_cast<int>(std::floor((beat - std::floor(beat)) * 2));
    for (auto& l : lamps) {
        const bool lit = on && half == l.phase;
        if (auto* light = l.light.Get()) {
            light->color = l.color;
            light->intensity = lit ? intensity : 0;
            light->SetEnabled(lit);
        }
        if (l.glow) l.glow->SetEmission(l.color, lit ? 2.5f : 0.0f);
    }
}

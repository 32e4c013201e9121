/*
 * Stores a lamp's state, with intensity zero when off, and copies it to the object's render light
 * if present.
 */
#include "platform/vehicle/CarLight.hpp"

#include "platform/render/Light.hpp"

namespace vehicle {

void CarLight::Apply(bool on, float share) {
    lit = on;
    intensity = on ? maxIntensity * share : 0;
    if (auto* l = light_.Get(gameObject())) {
        l->SetEnabled(on);
        l->intensity = intensity;
        l->color = color;
    }
}

}  // namespace vehicle

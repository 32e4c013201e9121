/*
 * Switches the shared scene look between a day and a night preset.
 */
#include "platform/render/RenderSettings.hpp"

namespace render {

// These values repeat the header's initial ones; change both together.
void RenderSettings::Reset() {
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = {0.72f, 0.80f, 0.88f, 1};
    fogDensity = 0.01f;
    fogStartDistance = 60.0f;
    fogEndDistance = 420.0f;
    ambientLight = {0.42f, 0.45f, 0.50f, 1};
    skyColor = {0.36f, 0.58f, 0.88f, 1};
}

void RenderSettings::ApplyDay() {
    Reset();
}

// Sets every field that Reset does, so nothing of the day look remains.
void RenderSettings::ApplyNight() {
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = {0.03f, 0.04f, 0.09f, 1};
    fogDensity = 0.02f;
    fogStartDistance = 30.0f;
    fogEndDistance = 260.0f;
    ambientLight = {0.07f, 0.08f, 0.13f, 1};
    skyColor = {0.01f, 0.015f, 0.05f, 1};
}

}  // namespace render

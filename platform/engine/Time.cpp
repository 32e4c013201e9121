/*
 * Reads the clocks held in the shared runtime state and lets callers set the fixed step and the
 * time scale. During a fixed step the scaled delta and time come from the fixed clock instead of
 * the frame's.
 */
#include "platform/engine/Time.hpp"

#include <algorithm>

#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

float Time::deltaTime() {
    return S().inFixed ? S().fixedDt : S().dt;
}
float Time::unscaledDeltaTime() {
    return S().udt;
}
float Time::time() {
    return static_cast<float>(S().inFixed ? S().fixedTime : S().time);
}
double Time::timeAsDouble() {
    return S().inFixed ? S().fixedTime : S().time;
}
float Time::unscaledTime() {
    return static_cast<float>(S().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(S().realtime);
}
double Time::realtimeSinceStartupAsDouble() {
    return S().realtime;
}
float Time::fixedDeltaTime() {
    return S().fixedDt;
}
void Time::SetFixedDeltaTime(float dt) {
    // Zero, negative and NaN steps fail this test and leave the old step in place.
    if (dt > 0) S().fixedDt = dt;
}
float Time::fixedTime() {
    return static_cast<float>(S().fixedTime);
}
float Time::timeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float v) {
    if (!(v >= 0)) v = 0;  // negative and NaN stop time rather than run it backwards
    S().timeScale = std::min(v, 100.0f);
}
float Time::timeSinceLevelLoad() {
    // Subtracts in double and narrows last, because a long running time held as a float loses its
    // fine part.
    return static_cast<float>(Time::timeAsDouble() - S().levelLoadTime);
}
int64_t Time::frameCount() {
    return S().frame;
}
bool Time::inFixedTimeStep() {
    return S().inFixed;
}

}  // namespace engine

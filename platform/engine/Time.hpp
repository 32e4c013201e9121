#pragma once
// The clocks: scaled game time, unscaled time and real time.
#include <cstdint>

namespace engine {

class Time {
  public:
    // Scaled frame delta (the fixed step inside FixedUpdate); 0 at time scale 0.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled time since start (the fixed time inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static float timeSinceLevelLoad();
    static int64_t frameCount();
    static bool inFixedTimeStep();
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace engine

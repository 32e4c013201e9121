#pragma once
// Graphics quality levels: 0 "Low", 1 "Medium", 2 "High" (the default).
#include <string>
#include <vector>

#include "platform/engine/Event.hpp"

namespace render {

struct QualityLevel {
    std::string name;
    bool shadows = true;          // blob shadows under cars
    float shadowDistance = 80;    // metres from the camera
    int maxPixelLights = 8;       // point and spot lights at once
    float sceneryDensity = 1;     // share of roadside buildings and trees content places
    float drawDistanceScale = 1;  // of each camera's far clip, for culling
    float particleScale = 1;      // of every emission rate and burst
};

class Quality {
  public:
    static void SetLevel(int level);  // clamped to the known levels
    static int GetLevel();
    static const QualityLevel& Current();
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    // Raised with the new level when it changes.
    static engine::Event<int> OnLevelChanged;
};

}  // namespace render

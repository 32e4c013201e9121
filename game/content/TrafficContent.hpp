#pragma once
// The road world of a race scene: four lane markers, the endless road with its barriers and lamps,
// the traffic pool and the world shift. Race scene builders call BuildRoadWorld inside their scene.
#include "platform/engine/Engine.hpp"

class KL_TrafficPooling;
class KL_RoadPooling;
class KL_FixFloatingOrigin;

namespace content {

inline constexpr int kLaneCount = 4;
inline constexpr float kLaneWidth = 3.5f;
inline constexpr float kRoadSegmentLength = 120.0f;
// Lane centres, left to right; in two-way races lanes 0 and 1 (x < 0) carry the oncoming traffic.
inline constexpr float kLaneX[kLaneCount] = {-5.25f, -1.75f, 1.75f, 5.25f};
// The eight traffic car templates, each "Traffic Vehicles/" + name.
inline constexpr const char* kTrafficCarNames[] = {"Sedan", "Hatchback", "Taxi",  "Van",
                                                   "Pickup", "Truck",    "Bus",   "SportsCar"};

struct RoadWorldOptions {
    bool twoWay = false;
    int roadAmountInPool = 7;
    float zLimit = 1000;
    engine::GameObject* finishLine = nullptr;
    bool scenery = true;  // buildings and trees beside the road
};

struct RoadWorld {
    engine::Ref<KL_TrafficPooling> traffic;
    engine::Ref<KL_RoadPooling> road;
    engine::Ref<KL_FixFloatingOrigin> worldShift;
};

RoadWorld BuildRoadWorld(const RoadWorldOptions& options = {});

}  // namespace content

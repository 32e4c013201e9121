#pragma once
// The road world of a race scene: four lane markers, the endless road with its barriers and lamps,
// the traffic pool and the world shift. Race scene builders call BuildRoadWorld inside their scene.
#include "platform/engine/Engine.hpp"

class KL_TrafficPooling;
class KL_RoadPooling;
class KL_FixFloatingOrigin;

namespace content {

inline constexpr int kLaneCount = 4;
// Lanes are narrow enough that passing a car in the next lane, both centred, brings its side
// inside the player's 2 m side rays (a near miss), while a car two lanes over stays out of them;
// the widest traffic (2.45 m) still clears the widest player car when both are centred.
inline constexpr float kLaneWidth = 2.6f;
inline constexpr float kRoadSegmentLength = 120.0f;
// Lane centres, left to right; in two-way races lanes 0 and 1 (x < 0) carry the oncoming traffic.
inline constexpr float kLaneX[kLaneCount] = {-3.9f, -1.3f, 1.3f, 3.9f};
// The eight traffic car templates, each "Traffic Vehicles/" + name.
inline constexpr const char* kTrafficCarNames[] = {"Sedan",  "Hatchback", "Taxi", "Van",
                                                   "Pickup", "Truck",     "Bus",  "SportsCar"};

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

#pragma once
// A traffic table: which traffic cars a race uses and how they drive and spread out.
// Levels and the endless mode name one by its asset path ("Traffic/City").
#include <string>
#include <vector>

#include "platform/engine/Reflect.hpp"

class KL_TrafficInfo {
  public:
    // Template names, each loaded as "Traffic Vehicles/" + name.
    std::vector<std::string> trafficCars;
    float maxSpeed = 30;                      // m/s, top of a car's cruising speed
    float minSpeed = 15;                      // m/s, bottom of it
    float lineChangeTimer = 5;                // s, base of the lane-change interval
    float minStartRange = 250;                // m, near edge of the placement window
    float maxStartRange = 400;                // m, far edge; 1.5x this is the recycle distance ahead
    float maxDistanceFromLastCarLine = 150;   // m, largest gap behind a lane's last car
    float spawnDistanceOtherCarsInLine = 10;  // m, smallest such gap
    float minSpaceCar = 40;                   // m, spacing that slows a car, and lane-change room
    int maxCarsInScene = 15;                  // pool size
    float minMaxStartRangeSpeedAnchor = 150;  // km/h, player speed where the window starts to grow

    // The pool never holds more cars than this (each is a full physics body): a table asking for
    // more is refused when it loads.
    static constexpr int kMaxCarsInScene = 256;
    void CheckRead(const std::string& path) const;

    // The pool's name list before shuffling: each name k + 1 times, k = maxCarsInScene / names.
    std::vector<std::string> PoolNames() const;
    // How much the placement distances grow with the player's speed (km/h): at least 1, and 1
    // when the anchor is not a positive number.
    float SpeedFactor(float playerSpeedKmh) const;
    // Distance ahead of the camera beyond which a car is placed again.
    float RecycleDistance() const { return 1.5f * maxStartRange; }

    // The placement window ahead of the camera for a lane (near may exceed far: the draw takes
    // either order).
    struct Window {
        float nearDistance = 0;
        float farDistance = 0;
    };
    Window PlacementWindow(int lane, float speedFactor, bool isJustStarted) const;

    ENGINE_REFLECT(trafficCars, maxSpeed, minSpeed, lineChangeTimer, minStartRange, maxStartRange,
                   maxDistanceFromLastCarLine, spawnDistanceOtherCarsInLine, minSpaceCar, maxCarsInScene,
                   minMaxStartRangeSpeedAnchor)
};

#pragma once
// Handling and looks of each player car ("CarHandling" in the resources), keyed by the
// catalogue's `playerCar`. Read by the code that builds the "Player Vehicles/" templates.
#include <map>
#include <string>

#include "platform/engine/Math.hpp"
#include "platform/engine/Reflect.hpp"

struct CarHandling {
    struct Car {
        std::string style =
            "hatchback";  // body shape: hatchback, sedan, wagon, coupe, roadster, muscle, suv, super
        float topSpeedKmh = 160;
        float zeroTo100Seconds = 10;
        float massKg = 1200;
        float engineTorqueNm = 220;
        float brakeTorqueNm = 1800;
        float maxSteerAngle = 35;                 // degrees at standstill
        float nitroBoost = 1.2f;                  // top-speed factor while the nitro burns
        engine::Vector3 size{1.8f, 1.45f, 4.1f};  // width, height, length in metres
        engine::Color bodyColor{0.8f, 0.1f, 0.1f, 1};
        engine::Color trimColor{0.1f, 0.1f, 0.1f, 1};
        ENGINE_REFLECT(style, topSpeedKmh, zeroTo100Seconds, massKg, engineTorqueNm, brakeTorqueNm,
                       maxSteerAngle, nitroBoost, size, bodyColor, trimColor)
    };
    std::map<std::string, Car> cars;
    ENGINE_REFLECT(cars)
};

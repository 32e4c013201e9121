#pragma once
// The player car templates, "Player Vehicles/" + each catalogue car's `playerCar`: the car
// package's car built from the car's handling numbers, with the race record on it.
#include <string>

#include "game/data/CarHandling.hpp"
#include "platform/vehicle/CarTemplate.hpp"

namespace content {

// The car package's build numbers for one car.
vehicle::CarSpec PlayerCarSpec(const std::string& name, const CarHandling::Car& handling);
void RegisterPlayerCarTemplates();

}  // namespace content

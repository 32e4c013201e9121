#pragma once
// Marks where the hood view sits on a car.
#include "platform/engine/GameObject.hpp"

namespace vehicle {

class HoodCamera : public engine::Component {};

}  // namespace vehicle

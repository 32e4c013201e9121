#pragma once
// Marks one neon object below the neon manager.
#include "platform/engine/Engine.hpp"

class KL_VehicleUpgrade_Neon : public engine::Component {};

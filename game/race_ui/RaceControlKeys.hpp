#pragma once
// Keys for the on-screen controls: H holds the horn button, the nitro key taps the nitro button.
#include "platform/engine/Engine.hpp"

class KL_UIHorn;
class VehicleTouchControls;

class RaceControlKeys : public engine::Component {
  public:
    engine::Ref<KL_UIHorn> horn;
    engine::Ref<VehicleTouchControls> controls;

    void Update() override;
};

#pragma once
// Keeps two tunnels where the road layout has them: the one of the repeat the camera is in and
// the next. Positions count from the race's start, so they follow the world shift.
#include "platform/engine/Engine.hpp"

class KL_FixFloatingOrigin;

class TunnelRow : public engine::Component {
  public:
    engine::Ref<engine::GameObject> tunnels[2];
    engine::Ref<KL_FixFloatingOrigin> worldShift;
    double layoutLength = 1;  // m, one repeat of the road layout
    double tunnelStart = 0;   // m, where the tunnel starts in each repeat

    void Start() override;
    void Update() override;
};

#pragma once
// Races whose finish falls inside a tunnel of the repeating road finish under the tunnel's own
// finish line. Decided once, before the race controller places its finish line.
#include "platform/engine/Engine.hpp"

class KL_HDTunnelCalc : public engine::Component {
  public:
    int RoadLen = 0;  // one repeat of the road layout, metres
    int TunnelStartDistZ = 318;
    int TunnelLengthZ = 82;
    engine::Ref<engine::GameObject> replaceTunnel;

    // The race controller starts at -100 and places whatever finish line it holds by then.
    static constexpr int kExecutionOrder = -200;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Whether a finish f metres ahead lies strictly inside the tunnel of its repeat.
    static bool FinishInTunnel(float f, int roadLen, int tunnelStart, int tunnelLength);

    void Start() override;
};

/*
 * Pairs the game's layer constants with the names the engine knows them by; the numbers are
 * defined elsewhere, so a new layer needs a line here too.
 */
#include "game/content/Content.hpp"
#include "game/data/Layers.hpp"
#include "platform/engine/Layers.hpp"

namespace content {
void RegisterLayers() {
    engine::Layers::SetName(kLayerPlayer, "Player");
    engine::Layers::SetName(kLayerTraffic, "Traffic");
    engine::Layers::SetName(kLayerTrafficCarVolume, "TrafficCarVolume");
    engine::Layers::SetName(kLayerRoad, "Road");
    engine::Layers::SetName(kLayerNoTrafficCrash, "NoTrafficCrash");
    engine::Layers::SetName(kLayerNoShake, "NoShake");
    engine::Layers::SetName(kLayerBarrier, "Barrier");
}
}  // namespace content

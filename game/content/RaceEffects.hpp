#pragma once
// The race scenes' effects: lamp glows seen from afar, tunnels on the road with their own finish
// line, and smoke from worn engines. Each builder calls one of these at the place it concerns.
#include <string>

#include "platform/engine/Engine.hpp"

namespace content {

// The road layout repeats every 840 m (seven 120 m segments); a tunnel spans 318 m to 400 m of it.
inline constexpr int kRoadLayoutLength = 840;

// Tunnels along the road, the tunnel finish line and its swap (not in the tutorial), and the
// world shift carrying whichever finish line the race ends up with.
void AddRaceEffects(bool twoWay);
// A street lamp head (its light on the same object) gets a halo that shows from afar.
void AddStreetLampGlow(engine::GameObject& lampHead);
// A traffic car's lamp (its light on the same object) gets a halo that shows from afar while lit.
void AddTrafficLampGlow(engine::GameObject& lamp, bool headlight);
// A player car gets its engine smoke; worn engines come with their damage.
void AddEngineSmoke(engine::GameObject& car, const std::string& carName,
                    const engine::Vector3& enginePosition);
// The nitro flames out of the car's two exhaust pipes at `exhaust` (and its mirror in x): a
// glowing cone and sparks each, which the car shows while it boosts.
void AddNitroFlames(engine::GameObject& car, const engine::Vector3& exhaust);

}  // namespace content

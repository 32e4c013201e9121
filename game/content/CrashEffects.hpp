#pragma once
// The bomb's explosion and the hard-crash burst: templates "Effects/Explosion" and "Effects/Crash".
#include "platform/engine/Engine.hpp"

namespace content {

void RegisterCrashEffects();
// The player's car in a race throws the crash burst at a hard crash into traffic.
void AddCrashFeedback(engine::GameObject& playerCar);

}  // namespace content

#include "game/content/RaceInterface.hpp"

namespace content {
void BuildRaceControlsAndResults(KL_GamePlayHandler&, engine::GameObject&) {}
}  // namespace content

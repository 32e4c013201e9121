#include "game/content/RaceInterface.hpp"

namespace content {
void BuildRaceHud(KL_GamePlayHandler&, engine::GameObject&) {}
}  // namespace content

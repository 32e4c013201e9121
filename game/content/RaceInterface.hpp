#pragma once
// The race scene's interface: the HUD with the tutorial overlay, and the race controls with the
// results panel. Each part builds its own objects under the race canvas.
class KL_GamePlayHandler;

namespace engine {
class GameObject;
}

namespace content {
void BuildRaceHud(KL_GamePlayHandler& gph, engine::GameObject& canvas);
void BuildRaceControlsAndResults(KL_GamePlayHandler& gph, engine::GameObject& canvas);
}  // namespace content

#pragma once
// The race's pause panel (with its options page) and the menu's options panel.
class KL_GamePlayHandler;

namespace engine {
class GameObject;
}

namespace content {
// The pause button, the pause panel and its options page, under the race canvas.
void BuildPausePanel(KL_GamePlayHandler& gph, engine::GameObject& canvas);
// The "Options" button and the options panel it opens, under the menu canvas.
void BuildMenuOptions(engine::GameObject& canvas);
}  // namespace content

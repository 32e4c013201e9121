#pragma once
#include <functional>

// The race's pause panel (with its options page) and the menu's options panel.
class KL_GamePlayHandler;

namespace engine {
class GameObject;
}

namespace content {
// The pause button, the pause panel and its options page, under the race canvas.
void BuildPausePanel(KL_GamePlayHandler& gph, engine::GameObject& canvas);
// The menu's options panel (hidden) under the menu canvas; its "Back" button runs onBack.
engine::GameObject* BuildMenuOptions(engine::GameObject& canvas, std::function<void()> onBack);
}  // namespace content

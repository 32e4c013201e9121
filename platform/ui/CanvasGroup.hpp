#pragma once
// Fades and locks a whole subtree: alpha multiplies every graphic below, interactable gates every
// control below, blocksRaycasts lets the pointer pass through.
#include "platform/engine/Engine.hpp"

namespace ui {

class CanvasGroup : public engine::Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Start fresh here instead of combining with the groups above.
    bool ignoreParentGroups = false;
};

// The combined effect of the enabled groups on an object and its ancestors.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const engine::GameObject* go);

}  // namespace ui

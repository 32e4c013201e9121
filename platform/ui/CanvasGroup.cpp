#include "platform/ui/CanvasGroup.hpp"

namespace ui {

GroupState GroupStateOf(const engine::GameObject* go) {
    GroupState s;
    for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        // Read in place: buttons ask this every frame, most objects hold no group.
        for (auto& c : t->gameObject()->components()) {
            auto* g = c->destroyPending_ ? nullptr : engine::detail::As<CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            s.alpha *= engine::mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace ui

/*
 * Merges the bounds of an object's renderers into one box and returns its centre.
 */
#include "game/data/KL_GetBounds.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/render/Renderer.hpp"

engine::Vector3 KL_GetBounds::GetBoundsCenter(const engine::Transform& obj) {
    bool any = false;
    render::Bounds box;
    for (render::Renderer* r : render::RenderersInChildren(*obj.gameObject())) {
        if (r->kind() == render::RendererKind::Particle || r->kind() == render::RendererKind::Trail) continue;
        if (!any) {
            // The first renderer replaces the default box; encapsulating into it would count that
            // box as a drawn part.
            box = r->bounds();
            any = true;
        } else {
            box.Encapsulate(r->bounds());
        }
    }
    return any ? box.center : engine::Vector3(0);
}

#pragma once
// Objects built from one template have the same shapes: the first copy builds a shape and the
// others share it while any of them is there. Nothing keeps a shape alive on its own, so none
// outlives the objects that show it (nor the window that drew it).
#include <memory>

#include "platform/render/Mesh.hpp"

namespace content {

template <class Build>
render::MeshPtr SharedShape(std::weak_ptr<render::Mesh>& kept, Build build) {
    if (auto mesh = kept.lock()) return mesh;
    render::MeshPtr mesh = build();
    kept = mesh;
    return mesh;
}

}  // namespace content

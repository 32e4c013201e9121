#pragma once
// What the mesh builder's sources share: the full turn and the two kinds of vertex colour.
// Internal to platform/render.
#include "platform/render/Mesh.hpp"

namespace render::mesh_parts {

constexpr float kTau = 6.28318530718f;

// Keeps its colour under any paint.
inline Color Fixed(float r, float g, float b) {
    return {r, g, b, 0};
}
// Tinted by the material's colour.
inline Color Paint(float r = 1, float g = 1, float b = 1) {
    return {r, g, b, 1};
}

}  // namespace render::mesh_parts

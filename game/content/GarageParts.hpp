#pragma once
// What the garage fits on every player car template: the applier, the five performance upgrades,
// paint, wheel set, decal slots, neon, sirens and spoilers; and the wheel catalogue's models.
#include "platform/engine/Engine.hpp"
#include "platform/render/MeshBuilder.hpp"

namespace render {
class MeshRenderer;
}

namespace content {

// Names of the decal designs (the decal materials, in order) and of the decal slots.
inline constexpr const char* kDecalDesigns[] = {"Racing White", "Carbon Black", "Flame Orange",
                                                "Electric Cyan", "Gold Leaf"};
inline constexpr const char* kDecalSlots[] = {"Decal Stripes", "Decal Sides", "Decal Roundel"};
// The sirens and spoilers of every car, in order.
inline constexpr const char* kSirens[] = {"Siren Police", "Siren Amber"};
inline constexpr const char* kSpoilers[] = {"Spoiler Lip", "Spoiler Wing", "Spoiler GT"};

// Adds the garage's children to a player car built from `shape`, painting `body`.
void AddGarageParts(engine::GameObject& root, const render::meshes::CarShape& shape,
                    render::MeshRenderer* body);

// Spoiler `kind` (an index into kSpoilers) for a body of `shape`; its paint is the material's colour.
render::MeshPtr SpoilerMesh(int kind, const render::meshes::CarShape& shape);

// The wheel models the wheel catalogue names ("Wheels/Stock" and the rest).
void RegisterWheelModels();

}  // namespace content

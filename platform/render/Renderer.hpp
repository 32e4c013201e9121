#pragma once
// Things that draw: the base renderer with its materials and world bounds, the mesh renderer,
// and the registry every renderer is listed in (creation order).
#include <memory>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

namespace render {

enum class RendererKind { Mesh, Particle, Trail };

class Renderer : public engine::Component {
  public:
    explicit Renderer(RendererKind kind);
    ~Renderer() override;

    RendererKind kind() const { return kind_; }
    // The world-space box this renderer covers.
    virtual Bounds bounds() const = 0;
    // Enabled, on a live object that is active in the hierarchy.
    bool isVisible() const;

    // Blob shadow on the ground under it (when the quality level has shadows).
    bool castShadows = true;
    bool receiveShadows = true;
    // Transparent renderers draw in this order (then far to near).
    int sortingOrder = 0;
    // Baked-lighting slots; kept for the game's copy step, no effect on drawing.
    int lightmapIndex = -1;
    engine::Vector4 lightmapScaleOffset{1, 0, 0, 0};

    // Materials shared with other renderers: editing them changes every user.
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialPtr m);
    void SetSharedMaterials(std::vector<MaterialPtr> ms);
    // This renderer's own copies, made on first ask, so one car's brake glow lights that car only.
    MaterialPtr material();
    // The same copy without taking a share of it: for lamps that set its colours every frame.
    Material* ownMaterial() {
        return allOwned_ && !materials_.empty() ? materials_[0].get() : material().get();
    }
    const std::vector<MaterialPtr>& materials();
    // Puts `m` in slot 0 as this renderer's own.
    void SetMaterial(MaterialPtr m);
    void SetMaterials(std::vector<MaterialPtr> ms);
    bool OwnsMaterial(size_t slot) const { return slot < owned_.size() && owned_[slot]; }

    // Every live renderer, in creation order (disabled and inactive ones too).
    static const std::vector<Renderer*>& All();

  private:
    RendererKind kind_;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;
    bool allOwned_ = false;  // every slot holds this renderer's own copy (lights ask every frame)
};

class MeshRenderer : public Renderer {
  public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    MeshRenderer(MeshPtr m, MaterialPtr mat) : Renderer(RendererKind::Mesh), mesh(std::move(m)) {
        if (mat) SetSharedMaterial(std::move(mat));
    }
    MeshPtr mesh;
    Bounds bounds() const override;
};

// The renderers of an object and its active descendants, in hierarchy order.
std::vector<Renderer*> RenderersInChildren(engine::GameObject& root, bool includeInactive = false);

}  // namespace render

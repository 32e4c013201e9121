/*
 * Lists every renderer from construction to destruction and manages its material slots. Each slot
 * is either shared or owned; asking for materials clones the shared ones first, so edits stay with
 * this renderer. owned_ must stay as long as materials_, and allOwned_ is only a shortcut that
 * each setter resets.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>

#include "platform/engine/Registry.hpp"

namespace render {
namespace {
std::vector<Renderer*>& Registry() {
    // Built on first use, so it exists even for a renderer constructed during static
    // initialisation.
    static std::vector<Renderer*> all;
    return all;
}
}  // namespace

Renderer::Renderer(RendererKind kind) : kind_(kind) {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    engine::EraseFromBack(Registry(), this);
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

bool Renderer::isVisible() const {
    return enabled() && gameObject() && !gameObject()->destroyPending() && gameObject()->activeInHierarchy();
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    allOwned_ = false;
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> ms) {
    materials_ = std::move(ms);
    owned_.assign(materials_.size(), false);
    allOwned_ = false;
}

const std::vector<MaterialPtr>& Renderer::materials() {
    if (allOwned_) return materials_;
    allOwned_ = true;
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Copies already owned are kept, so earlier edits to them survive when another slot is
        // replaced.
        if (owned_[i]) continue;
        materials_[i] = materials_[i] ? materials_[i]->Clone() : std::make_shared<Material>("Default");
        owned_[i] = true;
    }
    return materials_;
}

MaterialPtr Renderer::material() {
    if (allOwned_ && !materials_.empty()) return materials_[0];
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>("Default"));
        owned_.push_back(true);
    }
    // This makes every slot owned, not just the first.
    return materials()[0];
}

void Renderer::SetMaterial(MaterialPtr m) {
    SetSharedMaterial(std::move(m));
    // The call above guarantees that slot 0 exists. Other slots may still be shared, so allOwned_
    // stays false.
    owned_[0] = true;
    allOwned_ = false;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> ms) {
    materials_ = std::move(ms);
    owned_.assign(materials_.size(), true);
    allOwned_ = false;
}

Bounds MeshRenderer::bounds() const {
    if (!gameObject()) return Bounds();
    const auto& t = gameObject()->transform();
    if (!mesh) {
        Bounds b;
        b.center = t.position();
        return b;
    }
    return mesh->bounds().Transformed(t.localToWorldMatrix());
}

std::vector<Renderer*> RenderersInChildren(engine::GameObject& root, bool includeInactive) {
    return root.GetComponentsInChildren<Renderer>(includeInactive);
}

}  // namespace render

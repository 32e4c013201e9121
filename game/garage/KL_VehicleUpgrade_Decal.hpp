#pragma once
// One decal slot on the body. It shows one of its manager's decal materials, stored per car
// under the car root name + the slot object's own name, or the empty material.
#include "platform/engine/Engine.hpp"
#include "platform/render/Material.hpp"

namespace render {
class MeshRenderer;
}
class KL_VehicleUpgrade_DecalManager;

class KL_VehicleUpgrade_Decal : public engine::Component {
  public:
    engine::Ref<KL_VehicleUpgrade_DecalManager> decalManager;
    engine::Ref<render::MeshRenderer> decalRenderer;
    int lastSelected = -1;

    void Initialize();
    void UpdateDecal(const render::MaterialPtr& mat);
    void ClearDecal();

    KL_VehicleUpgrade_DecalManager* Manager();
    render::MeshRenderer* Renderer();
};

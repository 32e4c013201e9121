#pragma once
// The car's decals: slots on the body, each showing one of `materials` or `nullMaterial`. The
// mods panel picks the slot (`selectedIndex`) that the next decal choice goes to.
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/render/Material.hpp"

class KL_VehicleUpgrade_Decal;

class KL_VehicleUpgrade_DecalManager : public engine::Component {
  public:
    std::vector<engine::Ref<KL_VehicleUpgrade_Decal>> decal;
    std::vector<render::MaterialPtr> materials;
    render::MaterialPtr nullMaterial;
    int selectedIndex = 0;

    void Initialize();
    // Material i (-1 = empty) on the selected slot. A slot or material that is not there
    // changes nothing.
    void SetDecalMaterial(int i);
    // Whether material i (-1 = empty) can go on the selected slot.
    bool CanSet(int i);

  private:
    void Collect();
};

#pragma once
// One spoiler. When it is shown it takes the stored body colour on material `index`.
#include "platform/engine/Engine.hpp"

namespace render {
class MeshRenderer;
}

class KL_VehicleUpgrade_Spoiler : public engine::Component {
  public:
    engine::Ref<render::MeshRenderer> bodyRenderer;
    int index = -1;  // -1: not painted
    engine::Color color{0.5f, 0.5f, 0.5f, 1};

    void OnEnable() override;
};

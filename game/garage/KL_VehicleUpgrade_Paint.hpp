#pragma once
// One paintable material of the body: material `index` of `bodyRenderer`'s own list.
#include "platform/engine/Engine.hpp"

namespace render {
class MeshRenderer;
}

class KL_VehicleUpgrade_Paint : public engine::Component {
  public:
    engine::Ref<render::MeshRenderer> bodyRenderer;
    int index = 0;
    engine::Color color;

    // Shows `newColor` (shaded) and stores it, unshaded, with its bought key.
    void UpdatePaint(const engine::Color& newColor);

    // The stored body colour, or the settings' default body colour.
    static engine::Color StoredColor(const engine::Component& anyPartOfTheCar);

    void OnEnable() override;

  private:
    void Tint(const engine::Color& c);
};

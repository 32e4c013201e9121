#pragma once
// The car's paint: every paint slot below it takes the body colour.
#include <vector>

#include "platform/engine/Engine.hpp"

class KL_VehicleUpgrade_Paint;

class KL_VehicleUpgrade_PaintManager : public engine::Component {
  public:
    std::vector<engine::Ref<KL_VehicleUpgrade_Paint>> paints;

    // Makes sure of a child "Paint_1" with a paint slot; used when a car template is built.
    KL_VehicleUpgrade_Paint* SetUp();

    void Initialize();
    void Paint(const engine::Color& newColor);

  private:
    void Collect();
};

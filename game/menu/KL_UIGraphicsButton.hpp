#pragma once
// A button that picks one graphics quality level and lights up green while that level is on.
#include "platform/engine/Engine.hpp"

namespace ui {
class Button;
}

class KL_UIGraphicsButton : public engine::Component {
  public:
    enum class GraphicsLevel { Low = 0, Medium = 1, High = 2 };

    GraphicsLevel _graphicsLevel = GraphicsLevel::Low;
    engine::Ref<ui::Button> button;
    engine::Color defButtonColor = engine::Color::White();

    void OnClick();

    void Awake() override;
    void Update() override;

  private:
    engine::Subscription clickSubscription_;
};

#pragma once
// Lights an on-screen control while its finger, key or pad button holds it, so a keyboard player
// sees it work.
#include <functional>

#include "platform/engine/Engine.hpp"

namespace ui {
class Image;
}

class ControlLight : public engine::Component {
  public:
    engine::Ref<ui::Image> face;
    std::function<bool()> held;
    engine::Color idle{0.08f, 0.09f, 0.12f, 0.28f};
    engine::Color lit{1.0f, 0.62f, 0.08f, 0.7f};

    void Update() override;
};

#pragma once
// Presses its button when the named input button goes down ("Submit": Return or keypad Enter).
#include <string>

#include "platform/engine/Engine.hpp"

namespace ui {
class Button;
}

class KL_UIKeyEnter : public engine::Component {
  public:
    std::string inputName = "Submit";
    engine::Ref<ui::Button> button;

    void Start() override;
    void Update() override;
};

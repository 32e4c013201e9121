#pragma once
// A steering-type button: on-screen steering buttons or tilt. The chosen one is highlighted.
#include <cstdint>
#include <string_view>

#include "platform/engine/Engine.hpp"

namespace ui {
class Button;
class Graphic;
}  // namespace ui

class KL_UIController_Type : public engine::Component {
  public:
    enum class ControllerType : int32_t { keypad = 0, accelerometer = 1 };
    static constexpr std::string_view kKey = "ControllerType";
    static inline const engine::Color kHighlight{0.667f, 1, 0, 1};

    ControllerType _controllerType = ControllerType::keypad;
    engine::Ref<ui::Button> sprite;  // the button on this object
    engine::Color defCol = engine::Color::White();

    void OnClick();
    void Check();

    void Start() override;

    ENGINE_MESSAGES(engine::Msg("OnClick", &KL_UIController_Type::OnClick),
                    engine::Msg("Check", &KL_UIController_Type::Check))

  private:
    ui::Graphic* Face() const;
};

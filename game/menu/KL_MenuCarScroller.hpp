#pragma once
// The car strip under the showroom: one button per catalogue car in a horizontal scroll view. It
// eases the strip so the current car's button sits in the middle (within the strip's ends),
// highlights that button, and turns a click on a button into that car in the showroom.
#include <cstdint>

#include "platform/engine/Engine.hpp"

namespace ui {
class ScrollView;
}

class KL_MenuCarScroller : public engine::Component {
  public:
    int32_t carIndex = 0;
    float carContTargetX = 0;
    bool isChanged = false;
    // The strip's content: one entry per catalogue car, in catalogue order.
    engine::Ref<engine::GameObject> carContainer;
    engine::Ref<ui::ScrollView> scroller;

    // Onto the menu's current car, with its button selected.
    void PositionToCurrent();
    // The clicked entry's car becomes the current one, and the strip moves onto it.
    void PositionToCurrent(engine::GameObject* clicked);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    void TargetPosition(engine::GameObject* entry);
};

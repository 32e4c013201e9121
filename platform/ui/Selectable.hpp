#pragma once
// The base of the controls: an interactable flag and a colour tint on a target graphic that follows
// the pointer (normal, hovered, pressed, disabled).
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace ui {

class Selectable : public engine::Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    struct ColorBlock {
        engine::Color normal{1, 1, 1, 1};
        engine::Color highlighted{0.96f, 0.96f, 0.96f, 1};
        engine::Color pressed{0.78f, 0.78f, 0.78f, 1};
        engine::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    // Defaults to the graphic on this object.
    engine::Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Its own flag, enabled and active, and every canvas group above lets it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // Makes this the UI's current selection.
    void Select();
    engine::Color CurrentTint() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

  protected:
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace ui

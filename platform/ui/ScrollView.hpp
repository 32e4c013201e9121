#pragma once
// Scrolls a content rect inside a viewport by dragging (and the wheel), with inertia and a soft
// or hard stop at the ends. Put a RectMask on the viewport to clip the content to it.
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {

class ScrollView : public engine::Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    engine::Ref<RectTransform> content;
    // Defaults to this object's rect.
    engine::Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 20;
    Vector2 velocity{0, 0};
    engine::Event<Vector2> onValueChanged;

    // 0 shows the left (bottom) end of the content, 1 the right (top) end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float n) { SetAxis(0, n); }
    void SetVerticalNormalizedPosition(float n) { SetAxis(1, n); }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity = {0, 0}; }

    // The viewport's rect and the content's bounds, both in the viewport's units.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

  private:
    RectTransform* View() const;
    // How far the content must move (viewport units) to sit inside its limits.
    Vector2 Offset() const;
    // Moves the content by a vector in viewport units.
    void MoveContent(Vector2 viewDelta);
    void SetAxis(int axis, float n);
    bool dragging_ = false;
    Vector2 lastPos_{0, 0};
    Vector2 lastNormalized_{-1, -1};
};

}  // namespace ui

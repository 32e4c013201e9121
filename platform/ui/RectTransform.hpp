#pragma once
// The layout rectangle of a UI element, placed inside the rect of the nearest parent that has one
// (ending at the canvas). Anchors are fractions of the parent rect; the pivot is a fraction of this
// rect; the anchored position is the pivot's offset from the anchor reference point.
//
// The object's transform is kept in step: its local position is the pivot in the parent's units,
// so world positions are screen pixels on a root canvas. Moving the transform directly moves the
// anchored position with it.
#include "platform/engine/Engine.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class RectTransform : public engine::Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // The lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Anchors at the parent's corners with these insets (a stretched element).
    void Stretch(Vector2 insetMin = {0, 0}, Vector2 insetMax = {0, 0});
    // Anchors, pivot, position and size in one go.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
             Vector2 pivot = {0.5f, 0.5f});

    // This rect in its own units, relative to the pivot (x, y is the lower-left corner).
    Rect rect() const;
    Geometry geometry() const;
    // The axis-aligned screen rectangle, in pixels from the bottom-left corner.
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rect's units (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // Size and pivot position inside a parent rect given in the parent's units.
    void Place(const Rect& parentRect, Vector2& size, Vector2& pivotPosition) const;
    // Writes the transform's local position from the current layout (the UI does this every frame)
    // and returns this rect in its own units, for the children's layout.
    Rect Refresh(const Rect& parentRect);

  private:
    void Adopt() const;
    mutable Vector2 anchored_{0, 0};
    mutable engine::Vector3 lastLocal_{0};
    mutable bool wrote_ = false;
};

// A new UI object with a RectTransform, under `parent` when given.
RectTransform* CreateUIObject(std::string name, engine::GameObject* parent = nullptr);

}  // namespace ui

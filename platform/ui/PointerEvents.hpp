#pragma once
// Pointer events on UI objects. The mouse is the one touch on the desktop. A component receives an
// event by deriving from its handler interface; the UI sends each event to the first object, from
// the one under the pointer up through its parents, that has a handler for it.
#include "platform/engine/Engine.hpp"

namespace ui {

using engine::Vector2;

struct PointerEventData {
    Vector2 position{0, 0};       // screen pixels from the bottom-left corner
    Vector2 delta{0, 0};          // since the previous pointer event
    Vector2 pressPosition{0, 0};  // where the press began
    Vector2 scrollDelta{0, 0};    // the wheel, for scroll events
    int pointerId = -1;
    bool dragging = false;
    bool eligibleForClick = false;
    engine::GameObject* hit = nullptr;           // the topmost graphic's object under the pointer
    engine::GameObject* pointerPress = nullptr;  // the object that took the press
    engine::GameObject* pointerDrag = nullptr;   // the object being dragged
};

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Scroll };

class IPointerDownHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::Down;
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::Up;
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::Click;
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::Enter;
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::Exit;
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::BeginDrag;
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::Drag;
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::EndDrag;
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
  public:
    static constexpr PointerEventKind kind = PointerEventKind::Scroll;
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace ui

#pragma once
// Pointer events as engine events, for wiring objects in content without a class of their own.
// It only takes the kinds of event that have subscribers, so an object listening for clicks
// doesn't stop a drag from reaching the scroll view around it.
#include "platform/ui/PointerEvents.hpp"

namespace ui {

class PointerHandler : public engine::Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IScrollHandler {
  public:
    engine::Event<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onPointerEnter,
        onPointerExit, onBeginDrag, onDrag, onEndDrag, onScroll;

    bool Handles(PointerEventKind k) const;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Raise(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Raise(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Raise(e); }
    void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Raise(e); }
    void OnPointerExit(PointerEventData& e) override { onPointerExit.Raise(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Raise(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Raise(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Raise(e); }
    void OnScroll(PointerEventData& e) override { onScroll.Raise(e); }
};

}  // namespace ui

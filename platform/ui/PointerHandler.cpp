/*
 * Reports a kind of pointer event as handled only while its engine event has subscribers, so the
 * answer can change as listeners come and go.
 */
#include "platform/ui/PointerHandler.hpp"

namespace ui {

bool PointerHandler::Handles(PointerEventKind k) const {
    // Every enumerator needs its own case here: a kind without one falls through to false,
    // whatever its event's subscribers.
    switch (k) {
        case PointerEventKind::Down:
            return !onPointerDown.Empty();
        case PointerEventKind::Up:
            return !onPointerUp.Empty();
        case PointerEventKind::Click:
            return !onPointerClick.Empty();
        case PointerEventKind::Enter:
            return !onPointerEnter.Empty();
        case PointerEventKind::Exit:
            return !onPointerExit.Empty();
        case PointerEventKind::BeginDrag:
            return !onBeginDrag.Empty();
        case PointerEventKind::Drag:
            return !onDrag.Empty();
        case PointerEventKind::EndDrag:
            return !onEndDrag.Empty();
        case PointerEventKind::Scroll:
            return !onScroll.Empty();
    }
    return false;
}

}  // namespace ui

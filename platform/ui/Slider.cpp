/*
 * Maps a pointer position to a fraction of the track, the fraction to a value, and the value to
 * the anchors of the fill and handle. Set is where value_ is written: it clamps, ignores an
 * unchanged value and updates the visuals before raising the event. Reads clamp again and
 * LateUpdate refreshes the anchors, so edits to the range or direction show up without a call.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace ui {

float Slider::Clamp(float v) const {
    // The ends may be given in either order, but std::clamp needs the lower one first. NaN is
    // replaced beforehand because it would pass through the clamp.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = Clamp(v);
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) engine::Runtime::Guard(this, "Slider.onValueChanged", [&] { onValueChanged.Raise(value_); });
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return engine::mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) {
    // Also works for a reversed range: from 10 to 0, n = 0.25 gives 7.5.
    SetValue(minValue + (maxValue - minValue) * engine::mathf::Clamp01(n));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (auto* f = fillRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // At n = 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed.
        if (reverse)
            mn[axis] = 1 - n;
        else
            mx[axis] = n;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (auto* h = handleRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Equal anchors pin the handle to one point along the axis, while it still stretches
        // across the other.
        mn[axis] = mx[axis] = reverse ? 1 - n : n;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Measure along the area the fill or handle moves in.
    RectTransform* area = nullptr;
    if (auto* h = handleRect.Get(); h && h->transform().parent())
        area = h->transform().parent()->gameObject()->GetComponent<RectTransform>();
    if (!area)
        if (auto* f = fillRect.Get(); f && f->transform().parent())
            area = f->transform().parent()->gameObject()->GetComponent<RectTransform>();
    Geometry g;
    if (!ComputeGeometry(area ? area->gameObject() : gameObject(), g)) return;
    Vector2 local = g.toScreen.Inverse().Apply(e.position);
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    float len = g.rect.size()[axis];
    if (len <= 0) return;
    // local is relative to the pivot, so the rect's start is subtracted: in a 200 wide area with a
    // centred pivot, 50 gives (50 + 100) / 200 = 0.75.
    float n = (local[axis] - g.rect.min()[axis]) / len;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

}  // namespace ui

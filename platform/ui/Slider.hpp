#pragma once
// A value between min and max, shown by stretching a fill rect (and moving a handle) across its
// parent; the pointer sets it by pressing or dragging along it.
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace ui {

class Slider : public Selectable, public IBeginDragHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    engine::Ref<RectTransform> fillRect;
    engine::Ref<RectTransform> handleRect;
    engine::Event<float> onValueChanged;

    float value() const { return Clamp(value_); }
    // Clamped to the range (rounded with wholeNumbers; NaN reads as the minimum); notifies on change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void UpdateVisuals();
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }
    void LateUpdate() override;

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& e);
    float value_ = 0;
};

}  // namespace ui

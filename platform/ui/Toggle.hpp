#pragma once
// An on/off switch. In a group, switching one on switches the others off.
#include "platform/ui/Selectable.hpp"

namespace ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // The check mark, shown while on.
    engine::Ref<Graphic> graphic;
    engine::Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    // For code that syncs the toggle to stored settings: no onValueChanged.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = false;
    engine::Ref<ToggleGroup> group_;
};

class ToggleGroup : public engine::Component {
  public:
    // When false, the last toggle that is on can't be switched off.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<engine::Ref<Toggle>> toggles_;
};

}  // namespace ui

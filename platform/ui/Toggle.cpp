/*
 * Switches toggles on and off and keeps a group to one that is on. Clicks and the public setters
 * go through Set, which asks the group whether switching off is allowed, changes the state, has
 * the group switch the others off, then raises the event. LateUpdate copies the state to the check
 * mark's alpha.
 */
#include "platform/ui/Toggle.hpp"

#include <algorithm>

namespace ui {

void Toggle::SetGroup(ToggleGroup* g) {
    if (auto* old = group_.Get()) old->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        // Joining while on switches the other members off without events, so the newcomer wins.
        if (isOn_) g->NotifyToggleOn(this, false);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.Get();
    if (!on && g && !g->allowSwitchOff) {
        // The group needs one on: refuse to switch off the last one.
        bool another = false;
        // With only A on, switching A off finds no other toggle and returns with state and
        // listeners untouched.
        for (auto* t : g->ActiveToggles()) another = another || t != this;
        if (!another) return;
    }
    isOn_ = on;
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) engine::Runtime::Guard(this, "Toggle.onValueChanged", [&] { onValueChanged.Raise(isOn_); });
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (auto* g = graphic.Get()) g->shownAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnDestroy() {
    if (auto* g = group_.Get()) g->Unregister(this);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (auto* t = r.Get(); t && t->isOn_) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, since Set would otherwise refuse the last toggle that is on.
    allowSwitchOff = true;
    for (auto& r : toggles_)
        if (auto* t = r.Get()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [&](const engine::Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Walks a copy, as a listener may change the group's list meanwhile.
    auto list = toggles_;
    for (auto& r : list)
        if (auto* t = r.Get(); t && t != on && t->isOn_) {
            t->isOn_ = false;
            if (notify)
                engine::Runtime::Guard(t, "Toggle.onValueChanged", [&] { t->onValueChanged.Raise(false); });
        }
}

}  // namespace ui

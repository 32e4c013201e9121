/*
 * Works out where the car strip must stand for an entry to sit mid-view, then eases it there. Both
 * PositionToCurrent overloads hand an entry to TargetPosition, which leaves a goal in
 * carContTargetX and raises isChanged; FixedUpdate moves the strip and lowers the flag on arrival.
 */
#include "game/menu/KL_MenuCarScroller.hpp"

#include <cmath>

#include "game/menu/KL_MainMenuHandler.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/UI.hpp"

namespace {
ui::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<ui::RectTransform>() : nullptr;
}
}  // namespace

void KL_MenuCarScroller::Awake() {
    scroller = GetComponent<ui::ScrollView>();
}

void KL_MenuCarScroller::Start() {
    // Widths and entry positions come from the layout, so it has to be current before they are
    // measured.
    ui::UI::ForceUpdateCanvases();
    PositionToCurrent();
}

void KL_MenuCarScroller::TargetPosition(engine::GameObject* entry) {
    auto* view = GetComponent<ui::RectTransform>();
    auto* container = RectOf(carContainer.Get());
    if (!view || !container || !entry) return;
    const float v = view->rect().width;
    const float w = container->rect().width;
    const float a = transform().InverseTransformPoint(container->transform().position()).x;
    const float b = transform().InverseTransformPoint(entry->transform().position()).x;
    // Centres the entry, then keeps the strip's ends from coming inside the view. With v = 800, w
    // = 2000, a = 0 and b = 900, t starts at -900; the right end would lie at 100, short of 400,
    // so t becomes -600.
    float t = a - b;
    if (t + w / 2 < v / 2)
        t = v / 2 - w / 2;
    else if (t - w / 2 > -v / 2)
        t = w / 2 - v / 2;
    carContTargetX = t;
    isChanged = true;
}

void KL_MenuCarScroller::PositionToCurrent() {
    auto* menu = KL_MainMenuHandler::Instance();
    auto* container = carContainer.Get();
    if (!menu || !container) return;
    carIndex = menu->carIndex;
    if (carIndex < 0 || carIndex >= container->transform().childCount()) return;
    engine::GameObject* entry = container->transform().GetChild(carIndex)->gameObject();
    TargetPosition(entry);
    if (auto* button = entry->GetComponentInChildren<ui::Button>(true)) {
        button->interactable = false;
        button->interactable = true;
        button->Select();
    }
}

void KL_MenuCarScroller::PositionToCurrent(engine::GameObject* clicked) {
    if (!clicked) return;
    // Entries stand in catalogue order, so the sibling index is the car index; clicked must be a
    // direct child of the strip.
    if (auto* menu = KL_MainMenuHandler::Instance())
        menu->SetCurrentCarIndex(clicked->transform().GetSiblingIndex());
    TargetPosition(clicked);
    if (auto* container = RectOf(carContainer.Get())) {
        const auto p = container->anchoredPosition();
        engine::Log::Info("position: (" + engine::FormatFixed(p.x, 2) + ", " + engine::FormatFixed(p.y, 2) +
                          ")");
    }
}

void KL_MenuCarScroller::FixedUpdate() {
    if (!isChanged) return;
    auto* container = RectOf(carContainer.Get());
    if (!container) return;
    const auto p = container->anchoredPosition();
    const float t = carContTargetX;
    // Halves the remaining distance each step and snaps once under 1 is left, since halving alone
    // would keep creeping: from 0 to 100 it passes 50, 75, 87.5 and lands on the seventh step.
    float x = t + (p.x - t) * 0.5f;
    if (std::fabs(x - t) < 1) {
        x = t;
        isChanged = false;
    }
    container->SetAnchoredPosition({x, p.y});
}

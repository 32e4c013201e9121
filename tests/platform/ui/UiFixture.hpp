/*
 * Gives each test in the fixture a freshly reset engine and UI, plus builders that hang objects
 * under a parent and helpers that send pointer presses. MakeButton builds on MakeImage, which
 * builds on MakeRect, so a test starts from MakeCanvas and works down the tree.
 */
#pragma once
// A headless UI on a 1280x720 screen, and helpers to build small canvases.
#include <gtest/gtest.h>

#include "platform/engine/Engine.hpp"
#include "platform/ui/UIToolkit.hpp"

namespace uitest {

using engine::GameObject;
using engine::Vector2;
using ui::UI;

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Reset();
        ui::UI::Initialize(nullptr, nullptr);
        ui::UI::SetScreenSize(1280, 720);
    }
    // The runtime is reset while the UI is still initialised; Shutdown comes after it.
    void TearDown() override {
        engine::Runtime::Reset();
        ui::UI::Shutdown();
    }
    static void Step(int frames = 1) { engine::Runtime::RunFrames(frames); }
};

inline ui::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    auto* rt = ui::CreateUIObject(name);
    auto* c = rt->gameObject()->AddComponent<ui::Canvas>();
    c->sortingOrder = order;
    return c;
}

// With the default anchors and pivot, pos runs from the parent's centre to the rect's centre: on a
// 1280x720 canvas, {0, 0} with size {400, 40} covers x 440 to 840 and y 340 to 380.
inline ui::RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                                   Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                                   Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = ui::CreateUIObject(name, parent);
    rt->Set(anchorMin, anchorMax, pos, size, pivot);
    return rt;
}

inline ui::Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    return MakeRect(name, parent, pos, size)->gameObject()->AddComponent<ui::Image>();
}

// A button with a background image and a label child, counting its clicks.
inline ui::Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                              int* clicks) {
    auto* img = MakeImage(name, parent, pos, size);
    auto* b = img->gameObject()->AddComponent<ui::Button>();
    auto* label = ui::CreateUIObject(name + " Label", img->gameObject());
    label->Stretch();
    label->gameObject()->AddComponent<ui::Text>()->text = name;
    // The listener keeps the raw pointer, so the counter must outlive any click on the button.
    if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
    return b;
}

// The component's object must have a RectTransform, since the lookup is not checked.
inline Vector2 Center(engine::Component* c) {
    return c->GetComponent<ui::RectTransform>()->screenRect().center();
}

inline void Tap(Vector2 p) {
    ui::UI::PointerDown(p.x, p.y);
    ui::UI::PointerUp(p.x, p.y);
}

}  // namespace uitest

// The menu's framed panels at the window sizes players use: each frame keeps a margin to the
// window's edges and holds its buttons inside it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/ContentFixture.hpp"
#include "tests/support/WindowSizes.hpp"

using engine::Runtime;

namespace {

// Loads the main menu at each window size and measures its framed panels one after another. For
// each frame the test switches on the inactive objects that hide it, forces a layout, compares the
// frame with the window and the buttons with the frame, and then switches the same objects off
// again.
class MenuLayout : public testsupport::ContentFixture<::testing::TestWithParam<testsupport::WindowSize>> {};

// Requires a RectTransform as well as the name, so an object of the same name without one is
// passed over.
engine::GameObject* Find(const std::string& name) {
    for (auto* go : Runtime::AllObjects())
        if (go->name == name && go->GetComponent<ui::RectTransform>()) return go;
    return nullptr;
}

TEST_P(MenuLayout, FramesKeepAMarginAndHoldTheirButtons) {
    const auto [w, h] = GetParam();
    ui::UI::SetScreenSize(w, h);
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    engine::SceneManager::LoadScene("Main Menu");
    Runtime::RunFrames(2, 1.0 / 60);
    const float margin = 16;
    for (const char* name :
         {"Daily Frame", "Rent Frame", "Unlock Frame", "Underpowered Frame", "Mode Frame", "Options Panel"}) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(w) + "x" + std::to_string(h));
        engine::GameObject* frame = Find(name);
        ASSERT_NE(frame, nullptr);
        // Open the panel the frame sits on.
        std::vector<engine::GameObject*> opened;
        // Climbs from the frame itself to the root, since an object shows only when all its
        // ancestors are active. Only objects that were off are recorded, so those already on stay
        // on afterwards.
        for (engine::Transform* t = &frame->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) {
                t->gameObject()->SetActive(true);
                opened.push_back(t->gameObject());
            }
        ui::UI::ForceUpdateCanvases();
        const ui::Rect r = frame->GetComponent<ui::RectTransform>()->screenRect();
        EXPECT_GE(r.xMin(), margin);
        EXPECT_GE(r.yMin(), margin);
        // In a window 1280 wide the frame has to lie between 16 and 1264.
        EXPECT_LE(r.xMax(), w - margin);
        EXPECT_LE(r.yMax(), h - margin);
        for (auto* b : frame->GetComponentsInChildren<ui::Button>()) {
            const ui::Rect br = b->GetComponent<ui::RectTransform>()->screenRect();
            EXPECT_TRUE(br.xMin() >= r.xMin() && br.xMax() <= r.xMax() && br.yMin() >= r.yMin() &&
                        br.yMax() <= r.yMax())
                << b->gameObject()->name;
        }
        // Closing what was opened keeps this panel from staying up while the next frame is
        // measured.
        for (auto* go : opened) go->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuLayout, testsupport::WindowSizes(), testsupport::WindowSizeName);

}  // namespace

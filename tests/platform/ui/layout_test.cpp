#include "UiFixture.hpp"

using namespace uitest;
using ui::Rect;

namespace {

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;  // screen pixels on a 1920x1080 screen (scale 1.5 from 1280x720)
};

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, RectsFollowAnchorsPivotAndCanvasScale) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {960, 540, 300, 150}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}, {15, 30, 150, 60}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1830, 990, 75, 75}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {15, 30, 1860, 990}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 960, 1920, 120}},
    };
    UI::SetScreenSize(1920, 1080);
    for (const auto& c : cases) {
        engine::Runtime::Reset();
        ui::RectTransform* rt;
        {
            engine::ConstructionScope scope;
            auto* canvas = MakeCanvas();
            rt = MakeRect("e", canvas->gameObject(), c.pos, c.size, c.anchorMin, c.anchorMax, c.pivot);
        }
        Rect r = rt->screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.what;
    }
}

TEST_F(LayoutTest, ScaleFactorBlendsWidthAndHeight) {
    struct Case {
        int w, h;
        float match;
        float expected;
    };
    const Case cases[] = {{1280, 720, 0.5f, 1},
                          {1920, 1080, 0.5f, 1.5f},
                          {1920, 720, 0, 1.5f},
                          {1920, 720, 1, 1},
                          {2560, 720, 0.5f, std::sqrt(2.0f)}};
    auto* canvas = MakeCanvas();
    for (auto& c : cases) {
        UI::SetScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4) << c.w << "x" << c.h << " match " << c.match;
    }
    canvas->scaleMode = ui::Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_FLOAT_EQ(canvas->size().x, 1280);  // 2560 px wide at 2 px a unit
}

TEST_F(LayoutTest, ChildRectsNestInsideTheirParentsAndSkipPlainObjects) {
    ui::RectTransform *panel, *half, *deep;
    {
        engine::ConstructionScope scope;
        auto* canvas = MakeCanvas();
        panel = MakeRect("panel", canvas->gameObject(), {0, 0}, {400, 200});
        half = MakeRect("half", panel->gameObject(), {0, 0}, {0, 0}, {0.5f, 0}, {1, 1});
        // A plain object in between fills its parent's rect.
        auto* plain = engine::CreateGameObject("plain", &half->transform());
        deep = ui::CreateUIObject("deep", plain);
        deep->Set({0, 0}, {0, 0}, {10, 10}, {20, 20}, {0, 0});
    }
    EXPECT_EQ(panel->screenRect(), (Rect{440, 260, 400, 200}));
    EXPECT_EQ(half->screenRect(), (Rect{640, 260, 200, 200}));
    EXPECT_EQ(deep->screenRect(), (Rect{650, 270, 20, 20}));
    EXPECT_EQ(half->rect(), (Rect{-100, -100, 200, 200}));
}

TEST_F(LayoutTest, TransformFollowsTheRectAndMovesItBack) {
    UI::SetScreenSize(1920, 1080);
    ui::RectTransform* rt;
    {
        engine::ConstructionScope scope;
        rt = MakeRect("label", MakeCanvas()->gameObject(), {100, 50}, {200, 100});
    }
    Step();
    // On a root canvas world positions are screen pixels.
    auto p = rt->transform().position();
    EXPECT_NEAR(p.x, 960 + 150, 1e-3);
    EXPECT_NEAR(p.y, 540 + 75, 1e-3);
    // Moving the transform moves the anchored position, in canvas units.
    rt->transform().SetPosition(p + engine::Vector3(30, -15, 0));
    EXPECT_NEAR(rt->anchoredPosition().x, 120, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, 40, 1e-3);
    Step();
    EXPECT_NEAR(rt->screenRect().center().x, 960 + 180, 1e-3);
    // And the anchored position survives a change of screen size.
    UI::SetScreenSize(1280, 720);
    Step();
    EXPECT_NEAR(rt->anchoredPosition().x, 120, 1e-3);
    EXPECT_NEAR(rt->screenRect().center().x, 640 + 120, 1e-3);
}

TEST_F(LayoutTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    ui::RectTransform* bar;
    {
        engine::ConstructionScope scope;
        bar = MakeRect("banner-bar", MakeCanvas()->gameObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    }
    bar->SetOffsetMin({bar->offsetMin().x, 90});  // lift the lower edge above a banner
    EXPECT_EQ(bar->screenRect(), (Rect{0, 90, 1280, 630}));
    EXPECT_EQ(bar->offsetMin(), Vector2(0, 90));
    EXPECT_EQ(bar->offsetMax(), Vector2(0, 0));
    bar->SetOffsetMax({-40, -10});
    EXPECT_EQ(bar->screenRect(), (Rect{0, 90, 1240, 620}));
}

TEST_F(LayoutTest, RotatedElementsHitOnlyInsideTheirTurnedRect) {
    ui::Image* img;
    {
        engine::ConstructionScope scope;
        img = MakeImage("needle", MakeCanvas()->gameObject(), {0, 0}, {200, 20});
    }
    img->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(UI::Raycast({640, 720 / 2 + 90}), img->gameObject());  // along the turned length
    EXPECT_EQ(UI::Raycast({640 + 90, 360}), nullptr);                // where it was before turning
}

}  // namespace

// The layout keeps its walk of the tree between frames: every change of the tree, and of the
// activity and canvases on it, must still reach the rects.
TEST_F(LayoutTest, LayoutFollowsTheTreeAsItChangesBetweenFrames) {
    ui::RectTransform *panel, *a, *other;
    ui::Canvas* canvas;
    {
        engine::ConstructionScope scope;
        canvas = MakeCanvas();
        panel = MakeRect("panel", canvas->gameObject(), {0, 0}, {400, 200});
        a = MakeRect("a", panel->gameObject(), {0, 0}, {10, 10}, {1, 1}, {1, 1});
        other = MakeRect("other", canvas->gameObject(), {0, 0}, {100, 100});
    }
    Step();
    auto x = [](ui::RectTransform* rt) { return rt->transform().localPosition().x; };
    EXPECT_FLOAT_EQ(x(a), 200);

    // A child added after the first frame, its anchors then set directly.
    auto* b = MakeRect("b", panel->gameObject(), {0, 0}, {10, 10});
    b->anchorMin = b->anchorMax = {0, 0};
    Step();
    EXPECT_FLOAT_EQ(x(b), -200);
    // Moved under another parent.
    b->transform().SetParent(&other->transform(), false);
    Step();
    EXPECT_FLOAT_EQ(x(b), -50);

    // An inactive object is still placed in its parent; its children wait until it is back.
    panel->gameObject()->SetActive(false);
    panel->sizeDelta = {600, 200};
    panel->anchorMin = panel->anchorMax = {0, 0.5f};
    Step();
    EXPECT_FLOAT_EQ(x(panel), -640);
    EXPECT_FLOAT_EQ(x(a), 200);
    panel->gameObject()->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(x(a), 300);

    // A disabled nested canvas stops the layout below it.
    auto* nested = panel->gameObject()->AddComponent<ui::Canvas>();
    nested->SetEnabled(false);
    panel->sizeDelta = {800, 200};
    Step();
    EXPECT_FLOAT_EQ(x(a), 300);
    nested->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(x(a), 400);

    // Gone objects leave the walk; the rest carries on.
    engine::Runtime::Destroy(a->gameObject());
    other->sizeDelta = {300, 100};
    Step();
    EXPECT_FLOAT_EQ(x(b), -150);
}

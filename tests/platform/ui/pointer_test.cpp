/*
 * Drives the UI layer with scripted pointer input and checks who receives it: buttons, handlers,
 * scroll views or nothing. A test builds a small scene inside a ConstructionScope block, sends
 * presses, moves and releases in screen coordinates, then compares click counters, an event log or
 * scroll positions with expected values. Counters and logs are locals that the scene's callbacks
 * write to, so they must outlive the input that follows. Tests that loop over a case table reset
 * the runtime at the start of each pass, which keeps an earlier pass's objects from catching the
 * pointer.
 */
#include <string>
#include <vector>

#include "UiFixture.hpp"

using namespace uitest;

namespace {

class PointerTest : public UiTest {};

TEST_F(PointerTest, ButtonClicksOnlyWhenPressAndReleaseAreBothOnIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<char, Vector2>> steps;  // d down, m move, u up
        int clicks;
    };
    // A button of 200 by 80 centred on (640, 360) covers x 540 to 740 and y 320 to 400, so in and
    // in2 lie on it and out lies far off. If the button's size or place changes, these points must
    // still fall on the same sides.
    const Vector2 in{640, 360}, in2{660, 370}, out{100, 100};
    const Case cases[] = {
        {"tap inside", {{'d', in}, {'u', in}}, 1},
        {"press inside, release outside", {{'d', in}, {'u', out}}, 0},
        {"press outside, release inside", {{'d', out}, {'u', in}}, 0},
        {"leave and come back before release", {{'d', in}, {'m', out}, {'m', in2}, {'u', in2}}, 1},
        {"two taps", {{'d', in}, {'u', in}, {'d', in2}, {'u', in2}}, 2},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, not once per case, so the previous case's button has
        // to be removed here.
        engine::Runtime::Reset();
        int clicks = 0;
        {
            engine::ConstructionScope scope;
            MakeButton("Play", MakeCanvas()->gameObject(), {0, 0}, {200, 80}, &clicks);
        }
        // The steps run strictly in order. A letter other than d, m or u matches no branch and is
        // skipped without an error, so a typo in the table shows up only as a wrong click count.
        for (auto& [kind, p] : c.steps) {
            if (kind == 'd') UI::PointerDown(p.x, p.y);
            if (kind == 'm') UI::PointerMove(p.x, p.y);
            if (kind == 'u') UI::PointerUp(p.x, p.y);
        }
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(PointerTest, TopmostTargetTakesThePointerAcrossCanvasesGroupsAndFlags) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything. They reach
        // the scene through the two buttons alone.
        void (*setup)(ui::Button* top, ui::Button* bottom);
        int topClicks, bottomClicks;
    };
    const Case cases[] = {
        {"top button gets it", [](ui::Button*, ui::Button*) {}, 1, 0},
        {"non-interactable top still blocks", [](ui::Button* t, ui::Button*) { t->interactable = false; }, 0,
         0},
        {"group that doesn't block lets it through",
         [](ui::Button* t, ui::Button*) {
             // The group goes on the parent panel, not on the button, so this also checks that a
             // group's setting applies to the objects below it.
             t->transform().parent()->gameObject()->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
         },
         0, 1},
        {"non-interactable group stops the click",
         [](ui::Button* t, ui::Button*) {
             t->transform().parent()->gameObject()->AddComponent<ui::CanvasGroup>()->interactable = false;
         },
         0, 0},
        {"image that isn't a raycast target lets it through",
         [](ui::Button* t, ui::Button*) {
             // The label is a graphic of its own with its own flag, so both it and the image have
             // to give up the pointer before the tap can reach the button underneath.
             t->GetComponent<ui::Image>()->raycastTarget = false;
             t->GetComponentInChildren<ui::Text>()->raycastTarget = false;
         },
         0, 1},
        {"inactive top", [](ui::Button* t, ui::Button*) { t->gameObject()->SetActive(false); }, 0, 1},
        {"disabled top canvas",
         [](ui::Button* t, ui::Button*) { t->GetComponentInParent<ui::Canvas>()->SetEnabled(false); }, 0, 1},
        {"bottom canvas sorted above",
         [](ui::Button*, ui::Button* b) { b->GetComponentInParent<ui::Canvas>()->sortingOrder = 10; }, 0, 1},
    };
    for (const auto& c : cases) {
        engine::Runtime::Reset();
        int topClicks = 0, bottomClicks = 0;
        ui::Button *top, *bottom;
        {
            engine::ConstructionScope scope;
            auto* high = MakeCanvas("HUD", 5);  // created first, drawn above the menu canvas
            auto* low = MakeCanvas("Menu", 0);
            // The 300 by 300 bottom button surrounds the 100 by 100 top one at the same centre, so
            // a tap at (640, 360) lies on both. Which one is clicked then depends on sorting and
            // flags, not on position.
            bottom = MakeButton("Bottom", low->gameObject(), {0, 0}, {300, 300}, &bottomClicks);
            auto* panel = ui::CreateUIObject("Panel", high->gameObject());
            panel->Stretch();
            top = MakeButton("Top", panel->gameObject(), {0, 0}, {100, 100}, &topClicks);
        }
        // The change is made to the finished scene and before the tap. A disabled or hidden object
        // therefore has to drop out of hit testing after it was already built.
        c.setup(top, bottom);
        Tap({640, 360});
        EXPECT_EQ(topClicks, c.topClicks) << c.what;
        EXPECT_EQ(bottomClicks, c.bottomClicks) << c.what;
    }
}

TEST_F(PointerTest, ClickObjectFindsAnActiveInteractableButtonByName) {
    int clicks = 0, soundClicks = 0;
    ui::Button *next, *locked;
    {
        engine::ConstructionScope scope;
        auto* canvas = MakeCanvas();
        next = MakeButton("NextButton", canvas->gameObject(), {0, -200}, {200, 60}, &clicks);
        // Both buttons add to the same counter, so a click that slipped through to this one would
        // spoil the count of 1 checked at the end.
        locked = MakeButton("Locked", canvas->gameObject(), {0, 200}, {200, 60}, &clicks);
        // Other click listeners on the object hear a scripted click too (a click sound, say).
        next->gameObject()->AddComponent<ui::PointerHandler>()->onPointerClick.Subscribe(
            [&](const ui::PointerEventData&) { ++soundClicks; });
    }
    locked->interactable = false;
    EXPECT_TRUE(UI::ClickObject("NextButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(soundClicks, 1);
    EXPECT_FALSE(UI::ClickObject("Locked"));
    EXPECT_FALSE(UI::ClickObject("NextButton Label"));  // no button there
    EXPECT_FALSE(UI::ClickObject("Nothing"));
    next->gameObject()->SetActive(false);
    EXPECT_FALSE(UI::ClickObject("NextButton"));
    // Still 1 after four refused calls: returning false also means that no listener ran.
    EXPECT_EQ(clicks, 1);
}

// The path is chosen so that the order of events and the size of each drag step can be told apart.
// The press lands on the decal, which has no handler, so the events must climb to its parent. Once
// a drag has begun, the release gives "up" and "end" but no "click".
TEST_F(PointerTest, PointerEventsReachTheNearestHandlerWithPositionsAndDeltas) {
    std::vector<std::string> log;
    Vector2 lastDelta{0, 0}, dragTotal{0, 0};
    ui::PointerHandler* h;
    {
        engine::ConstructionScope scope;
        auto* area = MakeImage("DragArea", MakeCanvas()->gameObject(), {0, 0}, {400, 400});
        MakeImage("Decal", area->gameObject(), {0, 0}, {50, 50});  // a child without handlers
        h = area->gameObject()->AddComponent<ui::PointerHandler>();
    }
    auto rec = [&](const char* what) {
        // The returned lambda copies the pointer to the name, which stays valid because string
        // literals live as long as the program. The log is held by reference.
        return [&log, what](const ui::PointerEventData&) { log.push_back(what); };
    };
    h->onPointerEnter.Subscribe(rec("enter"));
    h->onPointerExit.Subscribe(rec("exit"));
    h->onPointerDown.Subscribe(rec("down"));
    h->onPointerUp.Subscribe(rec("up"));
    h->onPointerClick.Subscribe(rec("click"));
    h->onBeginDrag.Subscribe(rec("begin"));
    h->onEndDrag.Subscribe(rec("end"));
    h->onDrag.Subscribe([&](const ui::PointerEventData& e) {
        log.push_back("drag");
        lastDelta = e.delta;
        dragTotal += e.delta;
    });
    UI::PointerMove(640, 360);
    UI::PointerDown(640, 360);
    UI::PointerMove(644, 360);  // under the threshold: no drag yet
    // Passes the threshold, so "begin" and the first "drag" both come from this move. Its delta is
    // (20, 10), counted from the press at (640, 360). Counted from the small move to (644, 360) it
    // would be (16, 10), and the total would come to (56, 10).
    UI::PointerMove(660, 370);
    UI::PointerMove(700, 370);
    UI::PointerUp(700, 370);
    UI::PointerMove(1200, 700);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "end", "exit"}));
    EXPECT_EQ(lastDelta, Vector2(40, 0));
    EXPECT_EQ(dragTotal, Vector2(60, 10));  // the drag starts where the press did
}

TEST_F(PointerTest, DraggingAScrollViewScrollsItInsteadOfClickingItsButtons) {
    int clicks = 0;
    ui::ScrollView* sv;
    ui::RectTransform* content;
    {
        engine::ConstructionScope scope;
        auto* view = MakeImage("Strip", MakeCanvas()->gameObject(), {0, 0}, {400, 100});
        view->gameObject()->AddComponent<ui::RectMask>();
        sv = view->gameObject()->AddComponent<ui::ScrollView>();
        // Anchored to the strip's left edge with its pivot there, so the anchored x is directly
        // the scroll offset. The content is 1200 wide in a 400 wide strip, which leaves 800 to
        // scroll: x runs from 0 down to -800.
        content = MakeRect("Cars", view->gameObject(), {0, 0}, {1200, 0}, {0, 0}, {0, 1}, {0, 0.5f});
        sv->content = content;
        sv->vertical = false;
        sv->movementType = ui::ScrollView::MovementType::Clamped;
        // Six buttons 180 wide, spaced 200 apart, with centres from 100 to 1100 units from the
        // content's left edge.
        for (int i = 0; i < 6; ++i)
            MakeButton("Car" + std::to_string(i), content->gameObject(), {-500.0f + i * 200, 0}, {180, 90},
                       &clicks);
    }
    Step();
    EXPECT_NEAR(sv->horizontalNormalizedPosition(), 0, 1e-4);
    UI::PointerDown(700, 360);
    UI::PointerMove(650, 360);
    // The pointer travels 200 to the left in all and so does the content: 200 / 800 gives the
    // normalized position 0.25. The same button stays under the pointer throughout, so it is the
    // drag that cancels the click, not a release elsewhere.
    UI::PointerMove(500, 360);
    UI::PointerUp(500, 360);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3);
    EXPECT_NEAR(sv->horizontalNormalizedPosition(), 0.25f, 1e-4);
    // Clamped at the ends, and positions set from code land exactly.
    sv->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3);
    sv->StopMovement();
    UI::PointerDown(500, 360);
    // Without clamping, this drag would carry the content on from -800 to -1000.
    UI::PointerMove(300, 360);
    UI::PointerUp(300, 360);
    Step();
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3);
    // Content outside the viewport is clipped: no hit there.
    EXPECT_EQ(UI::Raycast({900, 360}), nullptr);
    Tap({740, 360});  // the last car, now in view
    // The counter runs through the whole test, so 1 also shows that the second drag clicked
    // nothing.
    EXPECT_EQ(clicks, 1);
}

}  // namespace

/*
 * Drives toggles, sliders, filled images and buttons through their setters and through simulated
 * pointer input, then checks their state, the notifications heard and the items drawn. Listeners
 * append to local variables, so a test can check the order of calls as well as their number.
 * Pointer positions and expected rects are screen pixels, which equal canvas units at the
 * fixture's 1280x720.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.hpp"

using namespace uitest;

namespace {

class ControlsTest : public UiTest {};

// Puts the control on a 400x40 image centred on a canvas of its own, all inside one construction
// scope.
template <class T>
T* MakeControl(const std::string& name) {
    engine::ConstructionScope scope;
    auto* img = MakeImage(name, MakeCanvas()->gameObject(), {0, 0}, {400, 40});
    return img->gameObject()->template AddComponent<T>();
}

TEST_F(ControlsTest, ToggleNotifiesOnlyThroughTheNotifyingSetterAndOnChange) {
    auto* t = MakeControl<ui::Toggle>("touch");
    std::vector<bool> heard;
    t->onValueChanged.Subscribe([&](bool on) { heard.push_back(on); });
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn());
    t->SetIsOn(true);  // no change, no call
    t->SetIsOn(false);
    // The toggle is off here, so the tap turns it on and adds the second entry, true. Once it is
    // not interactable, neither a tap nor ClickObject changes it or calls the listener.
    Tap(Center(t));
    t->interactable = false;
    Tap(Center(t));
    EXPECT_FALSE(UI::ClickObject("touch"));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(t->isOn());
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    ui::Toggle *low, *high;
    ui::ToggleGroup* group;
    {
        engine::ConstructionScope scope;
        auto* canvas = MakeCanvas();
        group = canvas->gameObject()->AddComponent<ui::ToggleGroup>();
        low = MakeImage("low", canvas->gameObject(), {-100, 0}, {80, 80})
                  ->gameObject()
                  ->AddComponent<ui::Toggle>();
        high = MakeImage("high", canvas->gameObject(), {100, 0}, {80, 80})
                   ->gameObject()
                   ->AddComponent<ui::Toggle>();
    }
    low->SetGroup(group);
    high->SetGroup(group);
    // Each entry is the toggle's number, 1 for low and 2 for high, negative when it goes off.
    std::vector<int> heard;
    low->onValueChanged.Subscribe([&](bool on) { heard.push_back(on ? 1 : -1); });
    high->onValueChanged.Subscribe([&](bool on) { heard.push_back(on ? 2 : -2); });
    low->SetIsOnWithoutNotify(true);
    // Turning high on switches low off first, and low's listener hears it although low was set
    // silently: -1, then 2. The refused switch-off after it adds no entry.
    high->SetIsOn(true);
    EXPECT_FALSE(low->isOn());
    high->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(high->isOn());
    EXPECT_EQ(heard, (std::vector<int>{-1, 2}));
    group->allowSwitchOff = true;
    high->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyWhenAsked) {
    auto* s = MakeControl<ui::Slider>("volume");
    std::vector<float> heard;
    s->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
    struct Case {
        float in;
        bool whole;
        float expected;
    };
    // Runs on the default range of 0 to 1: 3 and -1 land on the nearer end, NaN falls to the
    // minimum, and with whole numbers 0.6 rounds to 1 and 0.4 to 0.
    const Case cases[] = {{0.25f, false, 0.25f}, {3, false, 1},
                          {-1, false, 0},        {std::numeric_limits<float>::quiet_NaN(), false, 0},
                          {0.6f, true, 1},       {0.4f, true, 0}};
    for (auto& c : cases) {
        s->wholeNumbers = c.whole;
        s->SetValueWithoutNotify(c.in);
        EXPECT_FLOAT_EQ(s->value(), c.expected) << c.in;
    }
    EXPECT_TRUE(heard.empty());
    s->wholeNumbers = false;
    // Moving the range away from the current value of 0 calls no listener. After that 300 is heard
    // once, its repeat is not, and 900 is heard as the clamped 500, which is (500 - 100) / (500 -
    // 100) = 1 when normalised.
    s->minValue = 100;
    s->maxValue = 500;
    s->SetValue(300);
    s->SetValue(300);
    s->SetValue(900);
    EXPECT_EQ(heard, (std::vector<float>{300, 500}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
}

TEST_F(ControlsTest, SliderFillFollowsTheValueAndThePointerSetsIt) {
    ui::Slider* s;
    ui::RectTransform* fill;
    {
        engine::ConstructionScope scope;
        auto* bg = MakeImage("DrawDistance", MakeCanvas()->gameObject(), {0, 0}, {400, 40});
        s = bg->gameObject()->AddComponent<ui::Slider>();
        // The area stretches over the whole bar, so the fill, created with no size, is measured
        // against all 400 pixels: a value of 0.5 makes it 200 wide from the left edge at 440.
        auto* area = MakeRect("Fill Area", bg->gameObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        fill = MakeRect("Fill", area->gameObject(), {0, 0}, {0, 0});
        fill->gameObject()->AddComponent<ui::Image>();
        s->fillRect = fill;
    }
    s->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(fill->screenRect(), (ui::Rect{440, 340, 200, 40}));
    float heard = -1;
    s->onValueChanged.Subscribe([&](float v) { heard = v; });
    // The press alone sets the value, before any move: 300 of 400 pixels is 0.75. The drag ends 40
    // pixels along, giving 0.1 and a fill 40 wide; the change in y has no effect.
    UI::PointerDown(440 + 300, 360);  // three quarters along
    EXPECT_FLOAT_EQ(heard, 0.75f);
    UI::PointerMove(440 + 100, 360);
    UI::PointerMove(440 + 40, 365);
    UI::PointerUp(440 + 40, 365);
    EXPECT_NEAR(s->value(), 0.1f, 1e-5);
    EXPECT_NEAR(fill->screenRect().width, 40, 1e-3);
}

TEST_F(ControlsTest, FillAmountIsClampedAndDrawnAsThatShareOfTheBar) {
    ui::Image* bar;
    {
        engine::ConstructionScope scope;
        bar = MakeImage("NosFill", MakeCanvas()->gameObject(), {0, 0}, {400, 40});
        bar->type = ui::Image::Type::Filled;
    }
    struct Case {
        float in, expected;
    };
    // NaN counts as empty, while infinity clamps to full like any other value above 1.
    const Case cases[] = {{0.3f, 0.3f},
                          {-0.02f, 0},
                          {1.7f, 1},
                          {std::nanf(""), 0},
                          {std::numeric_limits<float>::infinity(), 1}};
    for (auto& c : cases) {
        bar->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.expected) << c.in;
    }
    bar->SetFillAmount(0.25f);
    bar->fillOrigin = 1;  // empties toward the right
    Step();
    ASSERT_EQ(UI::drawnItems().size(), 1u);
    // A quarter of 400 is 100 pixels, kept against the right edge at 840, so the drawn rect starts
    // at x 740.
    EXPECT_EQ(UI::drawnItems()[0].screenRect, (ui::Rect{740, 340, 100, 40}));
    EXPECT_FLOAT_EQ(UI::drawnItems()[0].fill, 0.25f);
}

TEST_F(ControlsTest, ButtonTintFollowsHoverPressAndGroupAlpha) {
    ui::Button* b;
    ui::CanvasGroup* group;
    {
        engine::ConstructionScope scope;
        auto* canvas = MakeCanvas();
        group = canvas->gameObject()->AddComponent<ui::CanvasGroup>();
        b = MakeButton("Pause", canvas->gameObject(), {0, 0}, {200, 80}, nullptr);
    }
    auto* img = b->GetComponent<ui::Image>();
    // Red and alpha are 1, so the drawn red and alpha show the tint's own factors directly.
    img->color = {1, 0.5f, 0, 1};
    // Runs a frame so that the draw list reflects the latest state, then finds the background by
    // its object, as the label may be drawn too. Clear means the background was not drawn.
    auto drawn = [&] {
        Step();
        for (auto& it : UI::drawnItems())
            if (it.object == img->gameObject()) return it.color;
        return engine::Color::Clear();
    };
    EXPECT_EQ(drawn(), (engine::Color{1, 0.5f, 0, 1}));
    UI::PointerDown(640, 360);
    EXPECT_NEAR(drawn().r, 0.78f, 1e-5);
    UI::PointerUp(640, 360);
    group->alpha = 0.5f;
    b->interactable = false;
    auto c = drawn();
    EXPECT_NEAR(c.a, 0.25f, 1e-5);                          // disabled tint alpha 0.5 times the group's
    EXPECT_EQ(img->color, (engine::Color{1, 0.5f, 0, 1}));  // its own colour untouched
}

}  // namespace

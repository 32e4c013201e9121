/*
 * Checks how label text goes from markup to coloured runs and from runs to wrapped lines and draw
 * items. The first test calls the parser directly with a table of inputs. The other two put a Text
 * on a canvas, set its fields, run a frame with Step and read back what was drawn. The items are
 * read after Step because they describe the frame that it ran.
 */
#include "UiFixture.hpp"

using namespace uitest;
using engine::Color;
using ui::TextRun;

namespace {

const Color kBase{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

struct MarkupCase {
    const char* input;
    std::vector<TextRun> expected;
};

TEST(RichText, ColourTagsAndMalformedMarkup) {
    // Tags count only when properly paired and well formed, otherwise they stay in the text. In
    // the last row the bold pair closes correctly, but the colour's end tag falls inside it and
    // its start tag outside, so both colour tags are kept as characters. The size tag is the odd
    // one out: it is removed and changes neither colour nor weight.
    const MarkupCase cases[] = {
        {"plain", {{"plain", kBase}}},
        {"a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
        {"<color=#00ff0080>x</color>", {{"x", {0, 1, 0, 128 / 255.0f}}}},
        {"<color=red>x</color>", {{"x", kRed}}},
        {"<color=#FF0000>a<color=#0000FF>b</color>c</color>", {{"a", kRed}, {"b", kBlue}, {"c", kRed}}},
        {"<b>x3</b> COMBO", {{"x3", kBase, true}, {" COMBO", kBase}}},
        {"<size=40>big</size>", {{"big", kBase}}},
        // Shown as typed:
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        {"<color=#FFF>x</color>", {{"<color=#FFF>x</color>", kBase}}},
        {"<color=#FF0000>never closed", {{"<color=#FF0000>never closed", kBase}}},
        {"stray</color>", {{"stray</color>", kBase}}},
        {"<b>x</color>", {{"<b>x</color>", kBase}}},
        {"<color=>x</color>", {{"<color=>x</color>", kBase}}},
        {"1 < 2 > 0 <unknown>", {{"1 < 2 > 0 <unknown>", kBase}}},
        {"<color=#FF0000>a<b>b</color></b>", {{"<color=#FF0000>a", kBase}, {"b</color>", kBase, true}}},
    };
    for (const auto& c : cases) {
        auto runs = ui::ParseRichText(c.input, kBase);
        // Has to stop the test when the counts differ, because the loop below indexes both lists
        // with the same i.
        ASSERT_EQ(runs.size(), c.expected.size()) << c.input;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.expected[i].text) << c.input;
            EXPECT_EQ(runs[i].bold, c.expected[i].bold) << c.input;
            EXPECT_NEAR(runs[i].color.r, c.expected[i].color.r, 1e-6) << c.input;
            EXPECT_NEAR(runs[i].color.g, c.expected[i].color.g, 1e-6) << c.input;
            EXPECT_NEAR(runs[i].color.b, c.expected[i].color.b, 1e-6) << c.input;
            EXPECT_NEAR(runs[i].color.a, c.expected[i].color.a, 1e-6) << c.input;
        }
    }
}

class TextTest : public UiTest {};

TEST_F(TextTest, LabelFadesItsColouredWordsAndShowsOnlyVisibleText) {
    ui::Text* t;
    {
        engine::ConstructionScope scope;
        auto* rt = MakeRect("combo", MakeCanvas()->gameObject(), {0, 0}, {600, 60});
        t = rt->gameObject()->AddComponent<ui::Text>();
    }
    t->text = "<color=#FFD000>x3</color> COMBO";
    // The label's alpha multiplies that of the tagged word too: the opaque colour from the markup
    // becomes 1 * 0.5. Without this, fading a label would leave its coloured words at full
    // strength.
    t->color = {1, 1, 1, 0.5f};
    auto runs = t->runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
    EXPECT_EQ(t->visibleText(), "x3 COMBO");
    Step();
    const auto& items = UI::drawnItems();
    // The label is the one graphic in the scene, and its two colours still make a single item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "x3 COMBO");
    EXPECT_EQ(items[0].kind, ui::DrawItem::Kind::Text);
}

TEST_F(TextTest, LongTextWrapsAtSpacesAndBreaksAtNewlines) {
    ui::Text* t;
    {
        engine::ConstructionScope scope;
        auto* rt = MakeRect("info", MakeCanvas()->gameObject(), {0, 0}, {100, 200});
        t = rt->gameObject()->AddComponent<ui::Text>();
        t->fontSize = 20;
    }
    t->text = "UNLOCK THIS CAR\nFOR 25000";
    Step();
    const auto& items = UI::drawnItems();
    ASSERT_EQ(items.size(), 1u);
    auto lines = ui::Text::Layout(t->runs(), 20, 100);
    // The newline always splits the text, and the part before it needs at least two lines, which
    // makes three or more.
    EXPECT_GE(lines.size(), 3u);  // the first line doesn't fit in 100 units
    // The extra half unit leaves room for rounding in the measured widths.
    for (auto& l : lines) EXPECT_LE(l.width, 100.5f);
    EXPECT_NE(items[0].text.find("\nFOR 25000"), std::string::npos);
    // The search starts at the last character, so it finds a space only if the text ends with one.
    EXPECT_EQ(items[0].text.find(' ', items[0].text.size() - 1), std::string::npos);  // no trailing space

    t->wrap = false;
    // Width 0 sets no limit, so the one newline alone decides and two lines remain.
    EXPECT_EQ(ui::Text::Layout(t->runs(), 20, 0).size(), 2u);
    EXPECT_GT(t->PreferredSize().x, 100);
}

}  // namespace

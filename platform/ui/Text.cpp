/*
 * Draws a label in three steps: runs() parses the text into coloured runs, Layout breaks them into
 * lines of measured pieces, and Draw places the pieces by the alignment. Layout works in whatever
 * unit its font size and width share: PreferredSize passes unscaled sizes, Draw passes screen
 * pixels. Draw serves two optional outputs, a list of item descriptions and an ImGui draw list.
 */
#include "platform/ui/Text.hpp"

#include <imgui.h>

#include "platform/ui/Fonts.hpp"

namespace ui {

using engine::Color;

namespace {
// Distance between line tops as a multiple of the font size, before lineSpacing: 23 for size 20.
constexpr float kLineGap = 1.15f;

ImU32 ToU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(engine::mathf::Clamp01(c.r), engine::mathf::Clamp01(c.g),
                                                 engine::mathf::Clamp01(c.b), engine::mathf::Clamp01(c.a)));
}

void Append(Text::Line& line, std::string_view s, const TextRun& run, float px) {
    if (s.empty()) return;
    float w = Fonts::Measure(s, px, run.bold);
    if (!line.pieces.empty() && line.pieces.back().color == run.color &&
        line.pieces.back().bold == run.bold) {
        line.pieces.back().text.append(s);
        // The joined text is measured afresh, not by adding widths, because it is later drawn as
        // one string.
        line.pieces.back().width = Fonts::Measure(line.pieces.back().text, px, run.bold);
    } else {
        line.pieces.push_back({std::string(s), run.color, run.bold, w});
    }
    line.width = 0;
    // Layout wraps by this total, so it has to be renewed whenever a piece changes.
    for (auto& p : line.pieces) line.width += p.width;
}

// Removes trailing spaces so they don't shift centred or right-aligned lines. A piece made only of
// spaces is dropped and the search goes on in the one before it.
void TrimEnd(Text::Line& line, float px) {
    while (!line.pieces.empty()) {
        auto& p = line.pieces.back();
        while (!p.text.empty() && p.text.back() == ' ') p.text.pop_back();
        if (!p.text.empty()) {
            p.width = Fonts::Measure(p.text, px, p.bold);
            break;
        }
        line.pieces.pop_back();
    }
    line.width = 0;
    for (auto& p : line.pieces) line.width += p.width;
}
}  // namespace

std::vector<TextRun> Text::runs() const {
    // Parsed with full alpha because the label's alpha is multiplied in below; otherwise plain
    // text would be faded twice. At label alpha 0.5, plain text gets 0.5 and a tag colour with
    // alpha 0.5 gets 0.25.
    Color opaque{color.r, color.g, color.b, 1};
    std::vector<TextRun> out =
        richText ? ParseRichText(text, opaque, bold) : std::vector<TextRun>{{text, opaque, bold}};
    for (auto& r : out) r.color.a *= color.a;  // fading the label fades its coloured words too
    return out;
}

std::string Text::visibleText() const {
    std::string s;
    for (auto& r : runs()) s += r.text;
    return s;
}

std::vector<Text::Line> Text::Layout(const std::vector<TextRun>& runs, float px, float maxWidth) {
    // There is at least one line even for empty text, which keeps the lines.size() - 1 in the
    // height sums from wrapping around.
    std::vector<Line> lines(1);
    for (const auto& run : runs) {
        std::string_view s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                TrimEnd(lines.back(), px);
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces after it.
            size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
            size_t wordEnd = j;
            while (j < s.size() && s[j] == ' ') ++j;
            std::string_view word = s.substr(i, wordEnd - i);
            // The trailing spaces are left out of the test: with a limit of 100 and 70 used, a
            // word of 30 fits and one of 31 wraps. A word wider than the limit stays whole on a
            // line of its own, since an empty line never wraps. The half unit absorbs rounding.
            if (maxWidth > 0 && lines.back().width > 0 &&
                lines.back().width + Fonts::Measure(word, px, run.bold) > maxWidth + 0.5f) {
                TrimEnd(lines.back(), px);
                lines.emplace_back();
            }
            Append(lines.back(), s.substr(i, j - i), run, px);
            i = j;
        }
    }
    TrimEnd(lines.back(), px);
    return lines;
}

Vector2 Text::PreferredSize(float maxWidth) const {
    auto lines = Layout(runs(), fontSize, maxWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // The first line counts as one font size and each further one adds a line step: three lines at
    // size 20 and spacing 1 give 20 + 2 * 23 = 66.
    return {w, fontSize + (lines.size() - 1) * fontSize * kLineGap * lineSpacing};
}

void Text::Draw(DrawContext& ctx) {
    const Rect r = ctx.geo.rect;
    const Affine& A = ctx.geo.toScreen;
    float scale = A.Scale();
    float px = fontSize * scale;
    Color base = FinalColor(ctx);
    // The runs already carry color.a, so it is divided out of the final alpha: with color.a 0.5
    // and base.a 0.25 the remaining factor is 0.5.
    float alphaMul = color.a > 0 ? base.a / color.a : 0;

    auto lines = Layout(runs(), px, wrap ? r.width * scale : 0);
    float lineH = px * kLineGap * lineSpacing;
    float blockH = px + (lines.size() - 1) * lineH;

    // Pixel space relative to the rect's top-left corner on screen.
    Rect sr = A.Bounds(r);
    // Relies on the alignment values forming a grid of three columns, row by row from the top: 5
    // gives column 2, row 1, which is right and middle.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // y grows upwards here, so the block hangs down from top: centred on 100 with height 66, it
    // starts at 133.
    float top = row == 0 ? sr.yMax() : row == 1 ? sr.center().y + blockH * 0.5f : sr.yMin() + blockH;

    // Comes before the alpha test below, so fully transparent labels are listed too.
    if (ctx.items) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.object = gameObject();
        item.objectName = gameObject()->name;
        item.screenRect = sr;
        item.color = base;
        item.fontPixels = px;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i) item.text += '\n';
            for (auto& p : lines[i].pieces) item.text += p.text;
        }
        ctx.items->push_back(std::move(item));
    }
    if (!ctx.list || base.a <= 0) return;

    Color outline = outlineColor, shadow = shadowColor;
    outline.a *= ctx.groupAlpha * shownAlpha;
    shadow.a *= ctx.groupAlpha * shownAlpha;
    float ow = outlineWidth * scale;
    Vector2 so = shadowOffset * scale;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float x = col == 0   ? sr.xMin()
                  : col == 1 ? sr.center().x - line.width * 0.5f
                             : sr.xMax() - line.width;
        // ImGui counts y downwards from the top of the screen: on a screen 1080 high, a first line
        // at 900 goes to 180. The shadow's y offset is subtracted for the same reason.
        float y = ctx.screenSize.y - (top - i * lineH);  // ImGui y of the line's top
        for (const auto& p : line.pieces) {
            ImFont* font = Fonts::Pick(px, p.bold);
            const char* b = p.text.data();
            const char* e = b + p.text.size();
            float pa = p.color.a * alphaMul;
            if (shadow.a > 0)
                ctx.list->AddText(font, px, ImVec2(x + so.x, y - so.y),
                                  ToU32({shadow.r, shadow.g, shadow.b, shadow.a * pa}), b, e);
            if (outline.a > 0 && ow > 0) {
                ImU32 oc = ToU32({outline.r, outline.g, outline.b, outline.a * pa});
                // The outline is eight copies of the text around it; 0.7 keeps the diagonal ones
                // at about the same distance. Shadow, outline and face must be drawn in this
                // order, as later calls cover earlier ones.
                static const float kDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                                  {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
                for (auto& d : kDirs)
                    ctx.list->AddText(font, px, ImVec2(x + d[0] * ow, y + d[1] * ow), oc, b, e);
            }
            ctx.list->AddText(font, px, ImVec2(x, y), ToU32({p.color.r, p.color.g, p.color.b, pa}), b, e);
            x += p.width;
        }
    }
}

}  // namespace ui

#pragma once
// A label: text with colour markup (see RichText.hpp), wrapped to its rect and aligned in it.
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RichText.hpp"

namespace ui {

class Text : public Graphic {
  public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    float fontSize = 24;  // canvas units
    bool bold = false;
    Anchor alignment = Anchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;
    // Legibility over the road: a dark rim and a drop shadow (canvas units; clear for none).
    engine::Color outlineColor = engine::Color::Clear();
    float outlineWidth = 1.5f;
    engine::Color shadowColor = engine::Color::Clear();
    Vector2 shadowOffset{2, -2};

    // The runs to draw: markup applied, with this label's colour as the base.
    std::vector<TextRun> runs() const;
    // The characters shown.
    std::string visibleText() const;

    struct Piece {
        std::string text;
        engine::Color color;
        bool bold = false;
        float width = 0;  // pixels
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;  // pixels
    };
    // Breaks the runs into lines at '\n' and, when wrapping, at spaces to fit `maxWidth` pixels.
    static std::vector<Line> Layout(const std::vector<TextRun>& runs, float pixels, float maxWidth);
    // Size of the text at this label's font size, in canvas units, wrapped to `maxWidth` (0: no wrap).
    Vector2 PreferredSize(float maxWidth = 0) const;

    void Draw(DrawContext& ctx) override;
};

}  // namespace ui

#pragma once
// The few builders every screen's interface is made of (loading, menu, race HUD, controls,
// results, options and pause): the game's colours, a placed UI object, a coloured face, labels in
// a screen's look, a button face, and the cells of rows and grids.
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace ui {
class Button;
class Image;
class RectTransform;
class Slider;
}  // namespace ui

namespace content::kit {

// The game's colours, by name: the menu's, the options' and the results' screens share them.
namespace palette {
// The accent: titles, bar fills, the lit controls, the race button.
inline constexpr engine::Color kOrange{1.0f, 0.62f, 0.08f, 1};
inline constexpr engine::Color kBlue{0.16f, 0.45f, 0.95f, 1};
inline constexpr engine::Color kGreen{0.2f, 0.75f, 0.3f, 1};
inline constexpr engine::Color kGrey{0.28f, 0.31f, 0.38f, 1};
inline constexpr engine::Color kRed{0.85f, 0.2f, 0.2f, 1};
inline constexpr engine::Color kPaleText{0.78f, 0.82f, 0.9f, 1};
// The menu's framed panels let a little of the showroom through; the options' are opaque.
inline constexpr engine::Color kPanel{0.06f, 0.08f, 0.13f, 0.94f};
inline constexpr engine::Color kOpaquePanel{0.06f, 0.08f, 0.13f, 1};
inline constexpr engine::Color WithAlpha(engine::Color c, float a) {
    return {c.r, c.g, c.b, a};
}
}  // namespace palette

// The points of a parent that objects are anchored at.
namespace anchor {
inline const engine::Vector2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f},
    kRight{1, 0.5f}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};
}  // namespace anchor

// How a screen's labels look beyond their size and colour.
struct TextLook {
    bool bold = true;
    engine::Color shadow = engine::Color::Clear();
    engine::Color outline = engine::Color::Clear();
    float outlineWidth = 1.5f;
    bool wrap = false;
};

// A UI object under `parent`, placed by anchors, anchored position, size and pivot.
ui::RectTransform* Place(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                         engine::Vector2 pivot = {0.5f, 0.5f});
// Anchored at one point of the parent.
ui::RectTransform* PlaceAt(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size,
                           engine::Vector2 pivot = {0.5f, 0.5f});
// Anchored at the parent's centre.
ui::RectTransform* Place(engine::GameObject* parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size);
// Stretched over the parent.
ui::RectTransform* Stretched(engine::GameObject* parent, const std::string& name);

// A coloured face on the object; it lets clicks through unless `raycastTarget`.
ui::Image* Fill(engine::GameObject* go, engine::Color color, ui::Sprite sprite = ui::Sprite::Rounded(16),
                bool raycastTarget = false);

// A label on the object: one line, never a pointer target.
ui::Text* Label(engine::GameObject* go, const std::string& text, float size, engine::Color color, bool bold,
                ui::Text::Anchor align = ui::Text::Anchor::MiddleCenter);
// A label in a screen's look, on the object itself.
ui::Text* Label(engine::GameObject* go, const std::string& text, float size, engine::Color color,
                const TextLook& look, ui::Text::Anchor align = ui::Text::Anchor::MiddleCenter);
// A label in a screen's look on its own object `name`, anchored at one point of the parent.
ui::Text* LabelAt(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                  engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize,
                  engine::Color color, const TextLook& look,
                  ui::Text::Anchor align = ui::Text::Anchor::MiddleCenter,
                  engine::Vector2 pivot = {0.5f, 0.5f});

// A button's face anchored at one point of the parent: the coloured face takes the pointer, the
// click sound comes before the button, so a click that closes its own panel still sounds.
ui::Button* Button(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                   engine::Vector2 position, engine::Vector2 size, engine::Color color, ui::Sprite sprite);

// A bar on the track object: a fill child `fillName` growing from the left edge, and the slider
// that sizes it.
ui::Slider* Bar(engine::GameObject* track, const std::string& fillName, engine::Color fill,
                ui::Sprite sprite);

// Cells of rows and grids: the centre of cell i.
// A row of `count` cells `step` apart, centred on the parent's middle.
float RowCentred(int i, int count, float step);
// A row from the parent's left edge, cells `width` wide with `gap` between them.
float RowFromLeft(int i, float width, float gap);
// A grid of `columns` by `rows` cells `step` apart, filled row by row from the top, centred.
engine::Vector2 GridCell(int i, int columns, int rows, engine::Vector2 step);

}  // namespace content::kit

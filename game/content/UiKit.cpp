/*
 * Builds the common pieces of the game's screens: placed rectangles, coloured faces, labels,
 * buttons, bars and the positions of cells in rows and grids. The placing functions all create a
 * UI object and set its rectangle, and the others add components to such an object. Nothing is
 * stored here; callers get plain pointers to adjust further.
 */
#include "game/content/UiKit.hpp"

#include <utility>

#include "game/widgets/KL_UIButtonSound.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"

namespace content::kit {

ui::RectTransform* Place(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                         engine::Vector2 pivot) {
    auto* rect = ui::CreateUIObject(name, parent);
    rect->Set(anchorMin, anchorMax, position, size, pivot);
    return rect;
}

// With both anchors on one point the rectangle doesn't stretch with its parent, so size is its
// actual size.
ui::RectTransform* PlaceAt(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, engine::Vector2 pivot) {
    return Place(parent, name, anchor, anchor, position, size, pivot);
}

ui::RectTransform* Place(engine::GameObject* parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size) {
    return PlaceAt(parent, name, {0.5f, 0.5f}, position, size);
}

ui::RectTransform* Stretched(engine::GameObject* parent, const std::string& name) {
    auto* rect = ui::CreateUIObject(name, parent);
    rect->Stretch();
    return rect;
}

ui::Image* Fill(engine::GameObject* go, engine::Color color, ui::Sprite sprite, bool raycastTarget) {
    auto* image = go->AddComponent<ui::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->raycastTarget = raycastTarget;
    return image;
}

// Text takes no pointer input, so a label lying over a button doesn't block its clicks.
ui::Text* Label(engine::GameObject* go, const std::string& text, float size, engine::Color color, bool bold,
                ui::Text::Anchor align) {
    auto* label = go->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->alignment = align;
    label->wrap = false;
    label->raycastTarget = false;
    return label;
}

ui::Text* Label(engine::GameObject* go, const std::string& text, float size, engine::Color color,
                const TextLook& look, ui::Text::Anchor align) {
    auto* label = Label(go, text, size, color, look.bold, align);
    label->shadowColor = look.shadow;
    label->outlineColor = look.outline;
    label->outlineWidth = look.outlineWidth;
    // This has to follow the plain Label call, which switches wrapping off.
    label->wrap = look.wrap;
    return label;
}

ui::Text* LabelAt(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                  engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize,
                  engine::Color color, const TextLook& look, ui::Text::Anchor align, engine::Vector2 pivot) {
    return Label(PlaceAt(parent, name, anchor, position, size, pivot)->gameObject(), text, fontSize, color,
                 look, align);
}

ui::Button* Button(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                   engine::Vector2 position, engine::Vector2 size, engine::Color color, ui::Sprite sprite) {
    engine::GameObject* go = PlaceAt(parent, name, anchor, position, size)->gameObject();
    // The face must be a raycast target here, unlike Fill's default, or the button would get no
    // clicks.
    Fill(go, color, std::move(sprite), true);
    go->AddComponent<KL_UIButtonSound>();
    return go->AddComponent<ui::Button>();
}

ui::Slider* Bar(engine::GameObject* track, const std::string& fillName, engine::Color fill,
                ui::Sprite sprite) {
    auto* fillRect = ui::CreateUIObject(fillName, track);
    fillRect->anchorMin = {0, 0};
    // Both anchors start at the left edge, so the bar is empty until the slider widens it; the
    // zero sizeDelta keeps the fill exactly as high as the track.
    fillRect->anchorMax = {0, 1};
    fillRect->sizeDelta = {0, 0};
    Fill(fillRect->gameObject(), fill, std::move(sprite));
    auto* slider = track->AddComponent<ui::Slider>();
    slider->fillRect = fillRect;
    return slider;
}

// Three cells with a step of 10 lie at -10, 0 and 10; four lie at -15, -5, 5 and 15.
float RowCentred(int i, int count, float step) {
    return (static_cast<float>(i) - (count - 1) * 0.5f) * step;
}

// With a width of 100 and a gap of 10 the centres are 50, 160 and 270.
float RowFromLeft(int i, float width, float gap) {
    return static_cast<float>(i) * (width + gap) + width / 2;
}

// Rows count downwards while y grows upwards, hence the minus. With 3 columns, 2 rows and a step
// of 100 by 50, cell 0 is at (-100, 25) and cell 4 at (0, -25). Zero columns would divide by zero.
engine::Vector2 GridCell(int i, int columns, int rows, engine::Vector2 step) {
    return {RowCentred(i % columns, columns, step.x), -RowCentred(i / columns, rows, step.y)};
}

}  // namespace content::kit

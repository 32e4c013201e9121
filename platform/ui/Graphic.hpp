#pragma once
// Anything the UI draws (images and labels): a colour, and whether it catches the pointer.
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/ui/Geometry.hpp"

struct ImDrawList;

namespace ui {

class RectTransform;

// One thing drawn in the last UI frame; kept in both the window and headless modes.
struct DrawItem {
    enum class Kind { Shape, Text };
    Kind kind = Kind::Shape;
    engine::GameObject* object = nullptr;  // for identity only; may be gone by the next frame
    std::string objectName;
    Rect screenRect;      // pixels from the bottom-left corner (the filled part for fill bars)
    engine::Color color;  // after tint and group alpha
    std::string text;     // labels: the shown characters, lines joined by '\n'
    float fontPixels = 0;
    float fill = 1;
};

struct DrawContext {
    ImDrawList* list = nullptr;  // null when headless
    Vector2 screenSize;
    Geometry geo;
    float groupAlpha = 1;
    std::vector<DrawItem>* items = nullptr;
    // Screen point (y up) to ImGui's pixel space (y down).
    Vector2 ToImGui(Vector2 p) const { return {p.x, screenSize.y - p.y}; }
};

class Graphic : public engine::Component {
  public:
    engine::Color color = engine::Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Colour after a control's tint, a toggle's check state and the groups' alpha.
    engine::Color FinalColor(const DrawContext& ctx) const;

    virtual void Draw(DrawContext& ctx) = 0;

    // Set by the control that uses this graphic.
    engine::Color tint = engine::Color::White();
    float shownAlpha = 1;
};

}  // namespace ui

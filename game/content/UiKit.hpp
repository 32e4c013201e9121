#pragma once
// The few builders every screen's interface is made of (loading, menu, race HUD, controls,
// results, options and pause): a placed UI object, a coloured face and a one-line label. Each
// screen adds its own look (outlines, shadows, colours) on top.
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace ui {
class Image;
class RectTransform;
}  // namespace ui

namespace content::kit {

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

}  // namespace content::kit

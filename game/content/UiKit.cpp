#include "game/content/UiKit.hpp"

#include <utility>

#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace content::kit {

ui::RectTransform* Place(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                         engine::Vector2 pivot) {
    auto* rect = ui::CreateUIObject(name, parent);
    rect->Set(anchorMin, anchorMax, position, size, pivot);
    return rect;
}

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

}  // namespace content::kit

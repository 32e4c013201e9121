// The main menu scene (build index 1): the showroom stage, the car strip, the menu's buttons and
// every panel the menu switches between.
#include "game/content/MenuPanels.hpp"
#include "game/menu/KL_UIButtonSound.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {

ui::RectTransform* MenuPlace(GameObject* parent, const std::string& name, Vector2 anchorMin,
                             Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto* rect = ui::CreateUIObject(name, parent);
    rect->Set(anchorMin, anchorMax, position, size);
    return rect;
}

ui::RectTransform* MenuPlace(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    return MenuPlace(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

ui::Image* MenuFill(GameObject* go, Color color, ui::Sprite sprite, bool raycastTarget) {
    auto* image = go->AddComponent<ui::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->raycastTarget = raycastTarget;
    return image;
}

ui::Text* MenuLabel(GameObject* go, const std::string& text, float size, Color color) {
    auto* label = go->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = true;
    label->alignment = ui::Text::Anchor::MiddleCenter;
    label->wrap = false;
    label->raycastTarget = false;
    label->shadowColor = Color(0, 0, 0, 0.5f);
    return label;
}

ui::Text* MenuCaption(GameObject* parent, const std::string& text, float size, Color color) {
    auto* rect = ui::CreateUIObject("Text", parent);
    rect->Stretch();
    return MenuLabel(rect->gameObject(), text, size, color);
}

ui::Button* MenuButton(GameObject* parent, const std::string& name, const std::string& caption,
                       Vector2 position, Vector2 size, Color color, std::function<void()> onClick) {
    auto* rect = MenuPlace(parent, name, position, size);
    GameObject* go = rect->gameObject();
    MenuFill(go, color, ui::Sprite::Rounded(std::min(size.y * 0.25f, 18.0f)), true);
    auto* button = go->AddComponent<ui::Button>();
    go->AddComponent<KL_UIButtonSound>();
    if (!caption.empty()) MenuCaption(go, caption, std::min(size.y * 0.42f, 34.0f));
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    return button;
}

GameObject* MenuFrame(GameObject* parent, const std::string& name, Vector2 size, const std::string& title) {
    auto* rect = MenuPlace(parent, name, {0, 0}, size);
    GameObject* go = rect->gameObject();
    MenuFill(go, kMenuPanelColor, ui::Sprite::Rounded(24), true);
    if (!title.empty()) {
        auto* head = MenuPlace(go, "Title", {0.5f, 1}, {0.5f, 1}, {0, -45}, {size.x, 70});
        MenuLabel(head->gameObject(), title, 44);
    }
    return go;
}

}  // namespace content

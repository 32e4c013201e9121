// The menu's makers on the interface kit: labels, buttons, frames and full-screen panels.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "game/content/MenuPanels.hpp"
#include "game/content/MenuParts.hpp"
#include "game/widgets/KL_UIButtonSound.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content {

ui::Text* MenuLabel(GameObject* go, const std::string& text, float size, Color color) {
    auto* label = kit::Label(go, text, size, color, true);
    label->shadowColor = Color(0, 0, 0, 0.5f);
    return label;
}

ui::Text* MenuCaption(GameObject* parent, const std::string& text, float size, Color color) {
    return MenuLabel(kit::Stretched(parent, "Text")->gameObject(), text, size, color);
}

ui::Button* MenuButton(GameObject* parent, const std::string& name, const std::string& caption,
                       Vector2 position, Vector2 size, Color color, std::function<void()> onClick) {
    auto* rect = kit::Place(parent, name, position, size);
    GameObject* go = rect->gameObject();
    kit::Fill(go, color, ui::Sprite::Rounded(std::min(size.y * 0.25f, 18.0f)), true);
    // The sound comes first: a click that closes its own panel still sounds.
    go->AddComponent<KL_UIButtonSound>();
    auto* button = go->AddComponent<ui::Button>();
    if (!caption.empty()) MenuCaption(go, caption, std::min(size.y * 0.42f, 34.0f));
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    return button;
}

GameObject* MenuFrame(GameObject* parent, const std::string& name, Vector2 size, const std::string& title) {
    auto* rect = kit::Place(parent, name, {0, 0}, size);
    GameObject* go = rect->gameObject();
    kit::Fill(go, kMenuPanelColor, ui::Sprite::Rounded(24), true);
    if (!title.empty()) {
        auto* head = kit::Place(go, "Title", {0.5f, 1}, {0.5f, 1}, {0, -45}, {size.x, 70});
        MenuLabel(head->gameObject(), title, 44);
    }
    return go;
}

GameObject* FullScreen(GameObject* parent, const std::string& name) {
    auto* rect = ui::CreateUIObject(name, parent);
    rect->Stretch();
    return rect->gameObject();
}

ui::Text* SubText(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
                  Vector2 size, float fontSize, Color color) {
    auto* rect = kit::Place(parent, name, position, size);
    return MenuLabel(rect->gameObject(), text, fontSize, color);
}

}  // namespace content

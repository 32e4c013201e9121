// The menu's makers on the interface kit: labels, captions, buttons and frames.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "game/content/MenuPanels.hpp"
#include "game/content/MenuParts.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content {
namespace anchor = kit::anchor;

// Captions and frame titles go through here too, so kMenuText is applied in one place.
ui::Text* MenuLabel(GameObject* go, const std::string& text, float size, Color color) {
    return kit::Label(go, text, size, color, kMenuText);
}

// The text sits on a stretched child named "Text", so it follows the parent's size and leaves the
// parent's own graphic alone.
ui::Text* MenuCaption(GameObject* parent, const std::string& text, float size, Color color) {
    return MenuLabel(kit::Stretched(parent, "Text")->gameObject(), text, size, color);
}

ui::Button* MenuButton(GameObject* parent, const std::string& name, const std::string& caption,
                       Vector2 position, Vector2 size, Color color, std::function<void()> onClick) {
    // Corners are a quarter of the height, up to 18: a height of 64 gives 16, while 96 would give
    // 24 and is cut to 18.
    auto* button = kit::Button(parent, name, kCentre, position, size, color,
                               ui::Sprite::Rounded(std::min(size.y * 0.25f, 18.0f)));
    // Text grows with the height up to 34, which a height of 96 reaches (40.3 before the cap). A
    // blank caption creates no text child.
    if (!caption.empty()) MenuCaption(button->gameObject(), caption, std::min(size.y * 0.42f, 34.0f));
    // Calling an empty std::function throws, so one is never subscribed.
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    return button;
}

// Returns the frame's own object for callers to fill; a blank title adds no heading.
GameObject* MenuFrame(GameObject* parent, const std::string& name, Vector2 size, const std::string& title) {
    auto* rect = kit::Place(parent, name, {0, 0}, size);
    GameObject* go = rect->gameObject();
    kit::Fill(go, palette::kPanel, ui::Sprite::Rounded(24), true);
    if (!title.empty()) {
        auto* head = kit::PlaceAt(go, "Title", anchor::kTop, {0, -45}, {size.x, 70});
        MenuLabel(head->gameObject(), title, 44);
    }
    return go;
}

}  // namespace content

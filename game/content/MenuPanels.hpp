#pragma once
// What the menu scene hands to the code that fills its panels: the controller's panels, the
// canvas and the controller, plus the menu look on the shared interface kit, so the panels look
// alike.
#include <functional>
#include <string>

#include "game/content/UiKit.hpp"
#include "game/menu/MenuPanelSet.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/Sprite.hpp"

class KL_MainMenuHandler;

namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui

namespace content {

// The panels are the controller's (MenuPanelSet): each a full-screen object under the menu canvas.
// Each builder adds its component to the panel object itself, so the controller finds it there:
// daily reward (KL_UIDaily), car rental (KL_UICarRental), underpowered car (KL_UIUnderpowered),
// the unlock popup (KL_UIUnlocked) and the garage (KL_ModHandler and its buttons).
struct MenuPanels : MenuPanelSet {
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<KL_MainMenuHandler> controller;
};

namespace palette = kit::palette;

// The menu's labels: bold, with a soft shadow, on one line; the offers' longer lines wrap.
inline constexpr kit::TextLook kMenuText{true, engine::Color(0, 0, 0, 0.5f)};
inline constexpr kit::TextLook kMenuWrapped{true, engine::Color(0, 0, 0, 0.5f), engine::Color::Clear(), 1.5f,
                                            true};
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};

// A label on the object itself, centred, bold, no wrapping.
ui::Text* MenuLabel(engine::GameObject* go, const std::string& text, float size,
                    engine::Color color = engine::Color::White());
// A child "Text" label stretched over the parent.
ui::Text* MenuCaption(engine::GameObject* parent, const std::string& text, float size,
                      engine::Color color = engine::Color::White());
// A centred button named `name` with its caption (the button's first text label), its click
// sound and the action; the action runs on every click.
ui::Button* MenuButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                       engine::Vector2 position, engine::Vector2 size, engine::Color color,
                       std::function<void()> onClick = {});
// A framed box with a title at the top, centred in the parent: a panel's visible body.
engine::GameObject* MenuFrame(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                              const std::string& title);

// Fill the panels: the offers (daily reward, rental, underpowered, unlock popup) and the garage.
// The menu scene calls both once its panels exist.
void BuildMenuOfferPanels(const MenuPanels& panels);
void BuildMenuModsPanel(const MenuPanels& panels);

}  // namespace content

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

// Colours of the menu.
inline constexpr engine::Color kMenuPanelColor{0.06f, 0.08f, 0.13f, 0.94f};
inline constexpr engine::Color kMenuOrange{1.0f, 0.62f, 0.08f, 1};
inline constexpr engine::Color kMenuBlue{0.16f, 0.45f, 0.95f, 1};
inline constexpr engine::Color kMenuGreen{0.2f, 0.75f, 0.3f, 1};
inline constexpr engine::Color kMenuGrey{0.28f, 0.31f, 0.38f, 1};
inline constexpr engine::Color kMenuRed{0.85f, 0.2f, 0.2f, 1};
inline constexpr engine::Color kMenuPaleText{0.78f, 0.82f, 0.9f, 1};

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

/*
 * Sets the quality level on a click and repaints the button every frame from the level in force.
 * The click leaves the colour alone, so a level changed elsewhere shows up just the same.
 */
#include "game/menu/KL_UIGraphicsButton.hpp"

#include "platform/render/Quality.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

void KL_UIGraphicsButton::Awake() {
    button = gameObject()->GetComponent<ui::Button>();
    // Must be read before the first Update, which overwrites the image's colour.
    if (auto* img = gameObject()->GetComponent<ui::Image>()) defButtonColor = img->color;
    if (button) {
        engine::Ref<KL_UIGraphicsButton> self = this;
        // The listener tests its reference first, in case the component is gone when a click
        // arrives.
        clickSubscription_ = button->onClick.Listen([self] {
            if (self) self->OnClick();
        });
    }
}

void KL_UIGraphicsButton::Update() {
    auto* img = gameObject()->GetComponent<ui::Image>();
    if (!img) return;
    img->color = defButtonColor;
    if (render::Quality::GetLevel() == static_cast<int>(_graphicsLevel))
        img->color = engine::Color(0.667f, 1, 0, 1);
}

void KL_UIGraphicsButton::OnClick() {
    int level = static_cast<int>(_graphicsLevel);
    if (level >= 0 && level <= 2) render::Quality::SetLevel(level);
}

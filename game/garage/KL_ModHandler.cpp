#include "game/garage/KL_ModHandler.hpp"

#include "game/garage/KL_ModApplier.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

KL_ModHandler* KL_ModHandler::Instance() {
    if (!instance)
        if (auto* h = engine::FindObjectOfType<KL_ModHandler>(true)) instance = h;
    return instance.Get();
}

void KL_ModHandler::ChooseClass(engine::GameObject* activeClass) {
    if (auto* u = upgradesClass.Get()) u->SetActive(false);
    if (activeClass) activeClass->SetActive(true);
    CheckButtonColors(nullptr);
}

void KL_ModHandler::CheckButtonColors(ui::Button* activeButton) {
    auto tint = [](ui::Button* b, const engine::Color& c) {
        if (!b) return;
        if (auto* img = b->GetComponent<ui::Image>()) img->color = c;
    };
    tint(upgradeButton.Get(), orgButtonColor);
    tint(activeButton, engine::Color(0, 1, 0, 1));
}

void KL_ModHandler::ActivateUpgrade() {
    ChooseClass(upgradesClass.Get());
    CheckButtonColors(upgradeButton.Get());
}

void KL_ModHandler::ToggleAutoRotation(bool) {}
void KL_ModHandler::SetHorizontal(float) {}
void KL_ModHandler::SetVertical(float) {}
void KL_ModHandler::SetDecalIndex(int) {}

void KL_ModHandler::Update() {}

/*
 * Each frame Update takes the shown car's applier and player handler from the menu link and turns
 * their values into level labels and stat bars. The button and slider handlers switch the upgrades
 * view, tint its button, and pass rotation input to the showroom component on the main camera.
 * SetDecalIndex works on the applier that the last Update stored, so it does nothing until a car
 * has been picked up.
 */
#include "game/garage/KL_ModHandler.hpp"

#include <cmath>

#include "game/garage/KL_ModApplier.hpp"
#include "game/garage/KL_VehicleUpgrade_DecalManager.hpp"
#include "game/garage/KL_VehicleUpgrade_UpgradeManager.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/widgets/KL_ShowroomCamera.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/CarController.hpp"

// The menu asks for the panel before the garage has ever been opened, while it still sleeps.
KL_ModHandler* KL_ModHandler::Instance() {
    if (auto* h = SceneInstance::Instance()) return h;
    return engine::FindObjectOfType<KL_ModHandler>(true);
}

// Hides the upgrades view before showing the given one, so passing the upgrades view itself leaves
// it visible. Null just closes the view and gives the button its normal colour back.
void KL_ModHandler::ChooseClass(engine::GameObject* activeClass) {
    if (auto* u = upgradesClass.Get()) u->SetActive(false);
    if (activeClass) activeClass->SetActive(true);
    CheckButtonColors(nullptr);
}

// The reset comes first, so when the active button is the upgrade button itself, green is the
// colour that stays.
void KL_ModHandler::CheckButtonColors(ui::Button* activeButton) {
    auto tint = [](ui::Button* b, const engine::Color& c) {
        if (!b) return;
        if (auto* img = b->GetComponent<ui::Image>()) img->color = c;
    };
    tint(upgradeButton.Get(), orgButtonColor);
    tint(activeButton, engine::Color(0, 1, 0, 1));
}

// ChooseClass clears the highlight, so the tint has to follow it.
void KL_ModHandler::ActivateUpgrade() {
    ChooseClass(upgradesClass.Get());
    CheckButtonColors(upgradeButton.Get());
}

namespace {
// Null when there is no main camera or it has no showroom component; the camera controls then do
// nothing.
KL_ShowroomCamera* Showroom() {
    auto* cam = render::Camera::main();
    return cam ? cam->GetComponent<KL_ShowroomCamera>() : nullptr;
}
}  // namespace

void KL_ModHandler::ToggleAutoRotation(bool state) {
    if (auto* c = Showroom()) c->orbitingNow = state;
}
void KL_ModHandler::SetHorizontal(float hor) {
    if (auto* c = Showroom()) c->orbitX = hor;
}
void KL_ModHandler::SetVertical(float ver) {
    if (auto* c = Showroom()) c->orbitY = ver;
}
// The index is stored unchecked; the decal manager tests its range in CanSet when a decal is
// placed.
void KL_ModHandler::SetDecalIndex(int index) {
    if (auto* a = currentApplier.Get())
        if (auto* d = a->GetComponentInChildren<KL_VehicleUpgrade_DecalManager>()) d->selectedIndex = index;
}

namespace {
void SetLabel(const engine::Ref<ui::Text>& label, const std::string& text) {
    if (auto* l = label.Get(); l && l->text != text) l->text = text;
}
// Sets the bar without raising its change event, and only when the value differs, since Update
// calls this every frame.
void SetBar(const engine::Ref<ui::Slider>& bar, float v) {
    if (auto* b = bar.Get(); b && b->value() != v) b->SetValueWithoutNotify(v);
}
}  // namespace

// With the default linear curve, 1000 + 250 torque gives 1250 / 2500 = 0.5 and a fill of 0.1 +
// 0.45 = 0.55. The clamp keeps the fill between 0.1 and 1.
float KL_ModHandler::EngineBar(float maxTorque, float additionalTorque) const {
    return 0.1f +
           0.9f * engine::mathf::Clamp01(engineInterpolation.Evaluate((maxTorque + additionalTorque) / 2500));
}
float KL_ModHandler::BrakeBar(float brakeTorque) const {
    return 0.1f + 0.9f * engine::mathf::Clamp01(brakeInterpolation.Evaluate(brakeTorque / 60000));
}
// The scale runs from 170 to 500 km/h: on the linear curve 335 gives 165 / 330 = 0.5, a fill of
// 0.55, and 170 or less stays at 0.1.
float KL_ModHandler::SpeedBar(float topSpeedKmh) const {
    return 0.1f + 0.9f * engine::mathf::Clamp01(speedInterpolation.Evaluate((topSpeedKmh - 170) / 330));
}
// A smaller distance fills more: 0 gives 1, 0.25 gives 0.05 + 0.95 * 0.5 = 0.525, and 1 or more
// gives 0.05. The distance must not be negative because of the square root.
float KL_ModHandler::HandlingBar(float distance) {
    return 0.05f + 0.95f * engine::mathf::Clamp01(1 - std::sqrt(distance));
}

void KL_ModHandler::Update() {
    auto* menu = MenuLink::Get();
    // Without a menu both references are emptied, and the labels and bars keep what they last
    // showed.
    currentApplier = menu ? menu->CurrentApplier() : engine::Ref<KL_ModApplier>();
    currentPlayerHandler = menu ? menu->CurrentPlayerHandler() : engine::Ref<KL_PlayerHandler>();
    auto* applier = currentApplier.Get();
    if (!applier) return;
    auto* upgrades = applier->UpgradeManager();
    if (auto* b = upgradeButton.Get()) b->interactable = upgrades != nullptr;
    if (upgrades) {
        SetLabel(engineUpgradeLevel, std::to_string(upgrades->engineLevel));
        SetLabel(handlingUpgradeLevel, std::to_string(upgrades->handlingLevel));
        SetLabel(brakeUpgradeLevel, std::to_string(upgrades->brakeLevel));
        SetLabel(speedUpgradeLevel, std::to_string(upgrades->speedLevel));
        SetLabel(nosUpgradeLevel, upgrades->nosState ? "ON" : "OFF");
    }
    auto* car = applier->CarController();
    if (!car) return;
    SetBar(engine, EngineBar(car->engineTorque, car->additionalTorque));
    SetBar(brake, BrakeBar(car->brakeTorque));
    SetBar(speed, SpeedBar(car->maxspeed));
    auto* p = currentPlayerHandler.Get();
    // If the marker or the centre of mass is missing, the handling bar drops to 0, below the 0.05
    // that HandlingBar gives at worst.
    auto* ideal = p ? p->idealHandlingCOM.Get() : nullptr;
    auto* com = car->COM.Get();
    SetBar(handling, ideal && com ? HandlingBar(engine::Distance(com->transform().localPosition(),
                                                                 ideal->transform().localPosition()))
                                  : 0.0f);
}

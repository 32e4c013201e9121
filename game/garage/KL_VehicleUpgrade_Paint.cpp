/*
 * Reads the car's body colour from the store and puts a shaded copy on one material of the body.
 * UpdatePaint also writes the colour back unshaded, so the next OnEnable starts from the full
 * value and does not shade a colour that is already shaded.
 */
#include "game/garage/KL_VehicleUpgrade_Paint.hpp"

#include "game/data/KL_KorvelProperties.hpp"
#include "game/garage/GarageKeys.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/vehicle/Vehicles.hpp"

engine::Color KL_VehicleUpgrade_Paint::StoredColor(const engine::Component& c) {
    // This grey serves only when there is no settings object; otherwise the settings' default
    // replaces it before the store is asked.
    engine::Color def(0.5f, 0.5f, 0.5f, 1);
    if (auto* props = KL_KorvelProperties::Instance()) def = props->_defaultBodyColor;
    return vehicle::Vehicles::GetColor(garage::RootName(c) + "BodyColor", def);
}

void KL_VehicleUpgrade_Paint::Tint(const engine::Color& c) {
    auto* r = bodyRenderer.Get();
    if (!r) return;
    const auto& mats = r->materials();
    // A material position the body does not have paints nothing.
    if (index < 0 || index >= static_cast<int>(mats.size()) || !mats[index]) return;
    mats[index]->SetBaseColor(c);
}

void KL_VehicleUpgrade_Paint::OnEnable() {
    color = StoredColor(*this);
    Tint(garage::Scaled(color, 0.7f));
}

void KL_VehicleUpgrade_Paint::UpdatePaint(const engine::Color& newColor) {
    Tint(garage::Scaled(newColor, 0.75f));
    const std::string key = garage::RootName(*this) + "BodyColor";
    vehicle::Vehicles::SetColor(key, newColor);
    prefs::PlayerPrefs::SetInt(key + garage::ColorText(newColor), 1);
}

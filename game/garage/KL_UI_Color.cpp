/*
 * Looks up the shown car's paint manager to test whether a colour is owned and to paint it.
 */
#include "game/garage/KL_UI_Color.hpp"

#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_PaintManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

KL_VehicleUpgrade_PaintManager* KL_UI_Color::Manager() {
    return engine::FindObjectOfType<KL_VehicleUpgrade_PaintManager>();
}

// The key joins car root and colour text, so each car owns its colours separately.
bool KL_UI_Color::IsBought() {
    auto* m = Manager();
    return m && prefs::PlayerPrefs::HasKey(garage::RootName(*m) + "BodyColor" + garage::ColorText(color));
}

void KL_UI_Color::Apply() {
    if (auto* m = Manager()) m->Paint(color);
}

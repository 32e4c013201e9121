/*
 * On enabling, rereads the stored body colour, or grey when none is stored, and puts it on one
 * material; index -1 leaves both the colour and the material as they are.
 */
#include "game/garage/KL_VehicleUpgrade_Spoiler.hpp"

#include "game/garage/GarageKeys.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/vehicle/Vehicles.hpp"

void KL_VehicleUpgrade_Spoiler::OnEnable() {
    if (index != -1)
        color = vehicle::Vehicles::GetColor(garage::RootName(*this) + "BodyColor",
                                            engine::Color(0.5f, 0.5f, 0.5f, 1));
    auto* r = bodyRenderer.Get();
    if (!r) return;
    const auto& mats = r->materials();
    if (index >= 0 && index < static_cast<int>(mats.size()) && mats[index]) mats[index]->SetBaseColor(color);
}

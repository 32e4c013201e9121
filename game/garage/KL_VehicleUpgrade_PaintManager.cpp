/*
 * Collects the paint slots below the manager, inactive ones included, and hands the same colour to
 * each. The list is rebuilt before each use, so slots added or removed since the last call are
 * accounted for.
 */
#include "game/garage/KL_VehicleUpgrade_PaintManager.hpp"

#include "game/garage/KL_VehicleUpgrade_Paint.hpp"

KL_VehicleUpgrade_Paint* KL_VehicleUpgrade_PaintManager::SetUp() {
    if (engine::Transform* t = transform().Find("Paint_1")) {
        auto* p = t->gameObject()->GetComponent<KL_VehicleUpgrade_Paint>();
        return p ? p : t->gameObject()->AddComponent<KL_VehicleUpgrade_Paint>();
    }
    auto* go = engine::CreateGameObject("Paint_1", &transform());
    go->layer = gameObject()->layer;
    return go->AddComponent<KL_VehicleUpgrade_Paint>();
}

void KL_VehicleUpgrade_PaintManager::Collect() {
    paints.clear();
    for (auto* p : gameObject()->GetComponentsInChildren<KL_VehicleUpgrade_Paint>(true))
        paints.emplace_back(p);
}

void KL_VehicleUpgrade_PaintManager::Initialize() {
    Collect();
    // Going through UpdatePaint also writes the colour and its bought key, so a car still on its
    // default colour has that colour marked bought.
    for (auto& p : paints)
        if (auto* slot = p.Get()) slot->UpdatePaint(KL_VehicleUpgrade_Paint::StoredColor(*slot));
}

void KL_VehicleUpgrade_PaintManager::Paint(const engine::Color& newColor) {
    Collect();
    for (auto& p : paints)
        if (auto* slot = p.Get()) slot->UpdatePaint(newColor);
}

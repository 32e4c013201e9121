/*
 * Update watches the car's z and ResetBack does the whole move in one call. The objects are
 * gathered under a temporary parent, shifted as a single root so their relative positions hold,
 * then released. The list is rebuilt for each shift, so objects replaced since the last one are
 * picked up.
 */
#include "game/traffic/KL_FixFloatingOrigin.hpp"

#include <cmath>

#include "game/player/KL_CarCamera.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_RoadPooling.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/vehicle/Vehicles.hpp"

engine::GameObject* KL_FixFloatingOrigin::PlayerVehicle() {
    auto* car = vehicle::Vehicles::activePlayerVehicle();
    return car ? car->gameObject() : nullptr;
}

engine::GameObject* KL_FixFloatingOrigin::RaceCamera() {
    auto* rig = engine::FindObjectOfType<KL_CarCamera>();
    return rig ? rig->gameObject() : nullptr;
}

void KL_FixFloatingOrigin::Update() {
    // A limit that is not a positive number would shift every frame, or forwards for ever.
    if (!(zLimit > 0) || !std::isfinite(zLimit)) return;
    auto* car = PlayerVehicle();
    if (car && car->transform().position().z >= zLimit) ResetBack();
}

void KL_FixFloatingOrigin::ResetBack() {
    objectsToMove.clear();
    auto add = [this](engine::GameObject* go) {
        if (!go) return;
        // An object already listed is not added twice.
        for (auto& o : objectsToMove)
            if (o == go) return;
        objectsToMove.push_back(go);
    };
    add(finishLine.Get());
    if (auto* pool = KL_TrafficPooling::Instance()) add(pool->container.Get());
    if (auto* roads = KL_RoadPooling::Instance()) add(roads->allRoads.Get());
    add(PlayerVehicle());
    add(RaceCamera());

    engine::GameObject* parent = engine::CreateGameObject("Parent");
    std::vector<engine::Transform*> roots;
    for (auto& o : objectsToMove) o->transform().SetParent(&parent->transform(), true);
    roots.push_back(&parent->transform());
    // The car keeps what it overshot: at z 1003 with a limit of 1000 it lands at 3.
    physics::Physics::ShiftOrigin(roots, engine::Vector3(0, 0, -zLimit));

    // The stored position is in the old coordinates and must move too. Otherwise a car going from
    // 1001 to 1003 would seem to have jumped from 1001 to 3.
    if (auto* race = KL_GamePlayHandler::Instance(); race && race->player)
        race->player->previousPosition.z -= zLimit;

    // Released before the parent is destroyed, which would take its children along. The objects
    // end at the scene root, whatever parent they had before.
    for (auto& o : objectsToMove)
        if (o) o->transform().SetParent(nullptr, true);
    engine::Destroy(parent);
    shifts++;
}

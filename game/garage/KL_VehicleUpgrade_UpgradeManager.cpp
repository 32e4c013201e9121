/*
 * Builds, finds and drives a car's five upgrade components. SetUp creates the children that are
 * missing; Initialize looks the components up, lets each one set itself up on the car and then
 * copies the levels out. The Upgrade methods change only the component, and the public level
 * fields follow at the next Mirror, which Update runs, so they can lag behind an upgrade until
 * then.
 */
#include "game/garage/KL_VehicleUpgrade_UpgradeManager.hpp"

#include "game/garage/KL_VehicleUpgrade_Brake.hpp"
#include "game/garage/KL_VehicleUpgrade_Engine.hpp"
#include "game/garage/KL_VehicleUpgrade_Handling.hpp"
#include "game/garage/KL_VehicleUpgrade_NOS.hpp"
#include "game/garage/KL_VehicleUpgrade_Speed.hpp"

namespace {
// Looks among the direct children by name and adds only what is missing, so running SetUp again
// makes no second child or component. A new child takes the owner's layer.
template <class T>
T* ChildComponent(engine::GameObject& owner, const char* name) {
    for (auto* t : owner.transform().children())
        if (t->gameObject()->name == name) {
            auto* c = t->gameObject()->GetComponent<T>();
            return c ? c : t->gameObject()->AddComponent<T>();
        }
    auto* go = engine::CreateGameObject(name, &owner.transform());
    go->layer = owner.layer;
    return go->AddComponent<T>();
}

// One level up (5 stays 5), applied and stored; nothing without the component or a car.
void Raise(LevelUpgrade* c) {
    if (!c || !c->Controller()) return;
    // At level 5 SetLevel ignores the 6, and UpdateStats then applies and stores 5 once more.
    c->SetLevel(c->Level() + 1);
    c->UpdateStats();
}
}  // namespace

void KL_VehicleUpgrade_UpgradeManager::SetUp() {
    engine = ChildComponent<KL_VehicleUpgrade_Engine>(*gameObject(), "Engine");
    brake = ChildComponent<KL_VehicleUpgrade_Brake>(*gameObject(), "Brake");
    handling = ChildComponent<KL_VehicleUpgrade_Handling>(*gameObject(), "Handling");
    nos = ChildComponent<KL_VehicleUpgrade_NOS>(*gameObject(), "NOS");
    speed = ChildComponent<KL_VehicleUpgrade_Speed>(*gameObject(), "Speed");
}

void KL_VehicleUpgrade_UpgradeManager::Initialize() {
    engine = GetComponentInChildren<KL_VehicleUpgrade_Engine>();
    brake = GetComponentInChildren<KL_VehicleUpgrade_Brake>();
    handling = GetComponentInChildren<KL_VehicleUpgrade_Handling>();
    nos = GetComponentInChildren<KL_VehicleUpgrade_NOS>();
    speed = GetComponentInChildren<KL_VehicleUpgrade_Speed>();
    if (auto* c = engine.Get()) c->Initialize();
    if (auto* c = brake.Get()) c->Initialize();
    if (auto* c = handling.Get()) c->Initialize();
    if (auto* c = nos.Get()) c->Initialize();
    if (auto* c = speed.Get()) c->Initialize();
    // Copied at once, so the stored levels can be read before the first Update.
    Mirror();
}

void KL_VehicleUpgrade_UpgradeManager::UpgradeEngine() {
    Raise(engine.Get());
}
void KL_VehicleUpgrade_UpgradeManager::UpgradeBrake() {
    Raise(brake.Get());
}
void KL_VehicleUpgrade_UpgradeManager::UpgradeHandling() {
    Raise(handling.Get());
}
void KL_VehicleUpgrade_UpgradeManager::UpgradeSpeed() {
    Raise(speed.Get());
}
// Nitro has no level and stores nothing: the flag is set and pushed to the car, provided
// Initialize has already found the controller.
void KL_VehicleUpgrade_UpgradeManager::UpgradeNOS() {
    if (auto* c = nos.Get()) {
        c->nosState = true;
        c->UpdateStats();
    }
}

void KL_VehicleUpgrade_UpgradeManager::Mirror() {
    if (auto* c = engine.Get()) engineLevel = c->engineLevel();
    if (auto* c = brake.Get()) brakeLevel = c->brakeLevel();
    if (auto* c = handling.Get()) handlingLevel = c->handlingLevel();
    if (auto* c = nos.Get()) nosState = c->nosState;
    if (auto* c = speed.Get()) speedLevel = c->speedLevel();
}

void KL_VehicleUpgrade_UpgradeManager::Update() {
    Mirror();
}

#pragma once
// Shared by the garage tests: a fresh game with the real content, copies of the real player car
// templates, and a small hand-built car whose template values a test chooses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/garage/KL_ModApplier.hpp"
#include "game/garage/KL_VehicleUpgrade_UpgradeManager.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarTemplate.hpp"
#include "tests/support/ContentFixture.hpp"

namespace garage_test {

class Garage : public testsupport::ContentFixture<> {
  protected:
    // A copy of "Player Vehicles/" + name, as the menu and the race make them.
    static engine::GameObject* RealCar(const std::string& name) {
        auto prefab = engine::Resources::LoadPrefab("Player Vehicles/" + name);
        EXPECT_TRUE(prefab) << name;
        return engine::Instantiate(prefab);
    }
    // The template's own controller values, before any garage step.
    static vehicle::CarController* Template(const std::string& name) {
        return engine::Resources::LoadPrefab("Player Vehicles/" + name)
            .GetComponent<vehicle::CarController>();
    }
    // A bare car named "Test(Clone)": controller, centre-of-mass object, race record with its caps
    // and best-handling marker, the applier and the upgrades. `edit` sets its values before its
    // creation steps run.
    using Edit = std::function<void(vehicle::CarController&, KL_PlayerHandler&)>;
    static engine::GameObject* TestCar(const Edit& edit = {}) {
        engine::ConstructionScope scope;
        auto* root = engine::CreateGameObject("Test(Clone)");
        auto* car = root->AddComponent<vehicle::CarController>();
        car->runEngineAtAwake = false;
        auto* com = engine::CreateGameObject("COM", &root->transform());
        com->transform().SetLocalPosition({0, 0.5f, 0});
        car->COM = com;
        car->gears = vehicle::MakeGears(car->maxspeed, 5);
        auto* p = root->AddComponent<KL_PlayerHandler>();
        auto* best = engine::CreateGameObject("Best", &root->transform());
        best->transform().SetLocalPosition({0, 0.3f, 0.2f});
        p->bestHandlingCOM = best;
        root->AddComponent<KL_ModApplier>();
        engine::CreateGameObject("Upgrades", &root->transform())
            ->AddComponent<KL_VehicleUpgrade_UpgradeManager>()
            ->SetUp();
        if (edit) edit(*car, *p);
        return root;
    }
    static KL_VehicleUpgrade_UpgradeManager* ManagerOf(engine::GameObject* car) {
        return car->GetComponentInChildren<KL_VehicleUpgrade_UpgradeManager>(true);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Frame(1.0 / 60);
    }
    static void Store(const std::string& key, int v) { prefs::PlayerPrefs::SetInt(key, v); }
};

}  // namespace garage_test

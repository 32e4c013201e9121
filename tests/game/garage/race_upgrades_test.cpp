// The race car is built with its stored upgrades: the same car with engine and top speed at
// level 5 goes faster down an empty road than at level 0.
#include "game/data/KL_API.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/input/Input.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/game/garage/garage_support.hpp"

using prefs::PlayerPrefs;

namespace {

class RaceUpgrades : public garage_test::Garage {
  protected:
    // The best speed in `seconds` of full throttle from the start, km/h.
    static float TopSpeed(int level, float seconds) {
        engine::Runtime::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("is.tutorial.level", 1);
        KL_API::SetEndlessMode(true);
        const std::string root = KL_PlayerCars::Instance()->cars[0].playerCar + "(Clone)";
        Store(root + "EngineLevel", level);
        Store(root + "SpeedLevel", level);
        engine::SceneManager::LoadScene("Race Day");
        Frames(1);
        if (auto* pool = KL_TrafficPooling::Instance()) engine::Destroy(pool->gameObject());
        input::Input::InjectKey("Up", true);
        float best = 0;
        for (int f = 0; f < seconds * 60; ++f) {
            Frames(1);
            if (auto* car = vehicle::Vehicles::activePlayerVehicle()) best = std::max(best, car->speed);
        }
        input::Input::InjectKey("Up", false);
        return best;
    }
};

TEST_F(RaceUpgrades, EngineAndSpeedAtFiveReachAHigherTopSpeed) {
    const float stock = TopSpeed(0, 45);
    const float tuned = TopSpeed(5, 45);
    const auto* tpl = Template(KL_PlayerCars::Instance()->cars[0].playerCar);
    EXPECT_LE(stock, tpl->maxspeed + 3);
    EXPECT_GT(tuned, stock + 10) << "stock " << stock << " km/h, tuned " << tuned << " km/h";
}

}  // namespace

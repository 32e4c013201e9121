// The race car is built with its stored upgrades and parts: the same car with engine and top
// speed at level 5 goes faster down an empty road than at level 0, and a fitted siren flashes and
// sounds when the horn is held.
#include "game/data/KL_API.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/garage/KL_VehicleUpgrade_NeonManager.hpp"
#include "game/garage/KL_VehicleUpgrade_SirenManager.hpp"
#include "game/garage/SirenLightBar.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/input/Input.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "platform/vehicle/WheelCollider.hpp"
#include "tests/game/garage/garage_support.hpp"

using prefs::PlayerPrefs;

namespace {

// Two checks that stored garage choices reach the car the race scene builds. Each test writes
// levels or part numbers to the prefs under the player car's name plus "(Clone)", then loads "Race
// Day" and drives it with injected keys. One compares the best speed of two separate runs, and the
// other looks at the fitted parts and then holds the horn. The prefs have to be written before the
// scene loads, because the car takes them up while it is being made.
class RaceUpgrades : public garage_test::Garage {
  protected:
    // The best speed in `seconds` of full throttle from the start, km/h.
    static float TopSpeed(int level, float seconds) {
        // Both runs happen inside one test, so the engine and the prefs are cleared first;
        // otherwise the second run would start with the world and levels of the first.
        engine::Runtime::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("is.tutorial.level", 1);
        KL_API::SetEndlessMode(true);
        const std::string root = KL_PlayerCars::Instance()->cars[0].playerCar + "(Clone)";
        Store(root + "EngineLevel", level);
        Store(root + "SpeedLevel", level);
        engine::SceneManager::LoadScene("Race Day");
        Frames(1);
        // Traffic goes after the first frame, so no other car can hold up the run and the speed
        // depends on the upgrades alone.
        if (auto* pool = KL_TrafficPooling::Instance()) engine::Destroy(pool->gameObject());
        input::Input::InjectKey("Up", true);
        float best = 0;
        for (int f = 0; f < seconds * 60; ++f) {
            Frames(1);
            // The player car is looked up again each frame and may be absent. If it never appears
            // the result stays 0, and the comparison of the two runs then fails instead of passing
            // by accident.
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
    // The 3 km/h allows a small overshoot of the template's limit.
    EXPECT_LE(stock, tpl->maxspeed + 3);
    EXPECT_GT(tuned, stock + 10) << "stock " << stock << " km/h, tuned " << tuned << " km/h";
}

TEST_F(RaceUpgrades, TheStoredPartsComeToTheRaceAndTheSirenAnswersTheHorn) {
    PlayerPrefs::SetInt("is.tutorial.level", 1);
    const std::string root = KL_PlayerCars::Instance()->cars[0].playerCar + "(Clone)";
    Store(root + "SelectedSiren", 1);
    Store(root + "SelectedNeon", 3);
    Store(root + "Wheel", 5);
    engine::SceneManager::LoadScene("Race Day");
    Frames(3);
    auto* gph = KL_GamePlayHandler::Instance();
    ASSERT_TRUE(gph && gph->player);
    engine::GameObject* car = gph->player->gameObject();
    auto* sirens = car->GetComponentInChildren<KL_VehicleUpgrade_SirenManager>();
    ASSERT_NE(sirens, nullptr);
    // The stored number is the index into parts: 1 is active while 0, the default of an unset
    // number, is not.
    EXPECT_TRUE(sirens->parts[1]->gameObject()->activeSelf());
    EXPECT_FALSE(sirens->parts[0]->gameObject()->activeSelf());
    EXPECT_TRUE(
        car->GetComponentInChildren<KL_VehicleUpgrade_NeonManager>()->parts[3]->gameObject()->activeSelf());
    EXPECT_EQ(car->GetComponentInChildren<vehicle::WheelCollider>()->wheelModel->name, "Carbon(Clone)");

    // Waits at most 300 frames, five seconds of game time, so a race that fails to start ends in a
    // failed assertion and not in an endless loop.
    for (int i = 0; i < 300 && !gph->gameStarted; ++i) Frames(1);
    ASSERT_TRUE(gph->gameStarted);
    input::Input::InjectKey("H", true);
    Frames(30);
    auto* bar = sirens->parts[1]->GetComponent<SirenLightBar>();
    EXPECT_TRUE(bar->flashing());
    auto* horn = gph->player->hornSource.Get();
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->clip, audio::Clips::Get(KL_KorvelProperties::Instance()->sirenAudioClip));
    input::Input::InjectKey("H", false);
    Frames(5);
    EXPECT_FALSE(bar->flashing());
}

}  // namespace

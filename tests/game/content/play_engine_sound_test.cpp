// The player's engine is heard: the car plays its idle, low and high loops, and their pitch
// follows the RPM as the car speeds up with the throttle held.
#include <gtest/gtest.h>

#include "game/content/Content.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/Vehicles.hpp"

using engine::Runtime;

namespace {

class PlayEngineSound : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        content::RegisterAll();
        input::Input::Initialize();
        audio::Audio::Initialize(false);
    }
    static void TearDownTestSuite() {
        audio::Audio::Shutdown();
        input::Input::Shutdown();
    }
    void SetUp() override {
        Runtime::Reset();
        prefs::PlayerPrefs::UseInMemory();
        prefs::PlayerPrefs::DeleteAll();
        prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
        input::Input::ResetState();
    }
    void TearDown() override {
        input::Input::ResetState();
        Runtime::Reset();
    }
};

TEST_F(PlayEngineSound, LoopsPlayAndPitchFollowsRpm) {
    engine::SceneManager::LoadScene("Race Day");
    Runtime::RunFrames(5);
    vehicle::CarController* car = vehicle::Vehicles::activePlayerVehicle();
    ASSERT_NE(car, nullptr);
    for (auto& s : car->engineSources) {
        ASSERT_TRUE(s) << "an engine loop was not made";
        EXPECT_TRUE(s->isPlaying());
        EXPECT_TRUE(s->loop);
        ASSERT_TRUE(s->clip);
        EXPECT_TRUE(s->transform().IsChildOf(&car->transform())) << "the sound must travel with the car";
    }
    // The race starts after its countdown; then the throttle takes the revs up.
    Runtime::RunSeconds(4.2);
    input::Input::InjectKey("Up", true);
    Runtime::RunFrames(3);
    const float rpm0 = car->engineRPM, pitch0 = car->engineSources[2]->pitch;
    Runtime::RunSeconds(1.5);
    const float rpm1 = car->engineRPM, pitch1 = car->engineSources[2]->pitch;
    ASSERT_NE(rpm0, rpm1);
    EXPECT_EQ(rpm1 > rpm0, pitch1 > pitch0) << rpm0 << " -> " << rpm1;
    for (size_t i = 0; i < car->engineSources.size(); ++i)
        EXPECT_NEAR(car->engineSources[i]->pitch, car->EnginePitch(i), 1e-4f);
    // Some loop is audible on the throttle.
    float loudest = 0;
    for (auto& s : car->engineSources) loudest = std::max(loudest, s->volume);
    EXPECT_GT(loudest, 0.2f);

    car->KillEngine();
    Runtime::RunFrames(2);
    for (auto& s : car->engineSources) EXPECT_FALSE(s->isPlaying());
}

}  // namespace

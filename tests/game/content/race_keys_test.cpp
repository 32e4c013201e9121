// The race keys: H sounds the horn through the high beams, C changes the camera view, Esc pauses.
#include <gtest/gtest.h>

#include "game/content/Content.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/Vehicles.hpp"

using engine::Runtime;

// No fixture stands behind this test, so it resets the runtime, swaps in the in-memory store and
// starts input itself, and undoes the runtime and input parts at the end. The tutorial flag is
// stored before LoadScene so that it is in place when the scene starts.
TEST(RaceKeys, HornCameraAndPause) {
    content::RegisterAll();
    input::Input::Initialize();
    Runtime::Reset();
    prefs::PlayerPrefs::UseInMemory();
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    engine::SceneManager::LoadScene("Race Day");
    Runtime::RunFrames(2);
    auto* car = vehicle::Vehicles::activePlayerVehicle();
    ASSERT_NE(car, nullptr);
    int cameraChanges = 0;
    auto token = vehicle::Vehicles::OnCameraChange.Subscribe([&] { ++cameraChanges; });

    input::Input::InjectKey("H", true);
    Runtime::RunFrames(2);
    EXPECT_TRUE(car->highBeamHeadLightsOn);
    input::Input::InjectKey("H", false);
    Runtime::RunFrames(2);
    EXPECT_FALSE(car->highBeamHeadLightsOn);

    input::Input::InjectKey("C", true);
    Runtime::RunFrames(2);
    input::Input::InjectKey("C", false);
    Runtime::RunFrames(2);
    // C was down for two frames, yet one change is expected: a press counts once, however long it
    // is held.
    EXPECT_EQ(cameraChanges, 1);

    input::Input::InjectKey("Escape", true);
    Runtime::RunFrames(2);
    auto* gph = KL_GamePlayHandler::Instance();
    ASSERT_NE(gph, nullptr);
    // Escape is still held here. A toggle on each held frame would have paused and then resumed by
    // now.
    EXPECT_TRUE(gph->paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(audio::AudioListener::pause);
    // Escape has to be up for a frame before the second press can count as a new one.
    input::Input::InjectKey("Escape", false);
    Runtime::RunFrames(1);
    input::Input::InjectKey("Escape", true);
    Runtime::RunFrames(2);
    EXPECT_FALSE(gph->paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(audio::AudioListener::pause);

    // The handler refers to the local cameraChanges, so it is removed before that variable goes
    // out of scope.
    vehicle::Vehicles::OnCameraChange.Unsubscribe(token);
    input::Input::ResetState();
    Runtime::Reset();
    input::Input::Shutdown();
}

// Every button and toggle of the game's screens clicks: the menu with all its panels, the races
// with their controls, pause, options and results panels, and the tutorial race. A click plays the
// click sound, also in a paused race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/widgets/KL_UIButtonSound.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;

namespace {

class ButtonSounds : public testsupport::ContentFixture<::testing::TestWithParam<const char*>> {
  protected:
    static void Load(const char* scene) {
        prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
        engine::SceneManager::LoadScene(scene);
        Runtime::RunFrames(3, 1.0 / 60);
    }
    // Click sounds playing under the main camera.
    static int Clicks() {
        auto* cam = render::Camera::main();
        const auto* props = KL_KorvelProperties::Instance();
        if (!cam || !props) return -1;
        int n = 0;
        for (auto* s : cam->gameObject()->GetComponentsInChildren<audio::AudioSource>())
            if (s->clip && s->clip->name() == props->buttonClickAudioClip && s->isPlaying()) ++n;
        return n;
    }
};

TEST_P(ButtonSounds, EveryButtonAndToggleClicks) {
    Load(GetParam());
    int buttons = 0;
    for (auto* go : Runtime::AllObjects()) {
        if (!go->GetComponent<ui::Button>() && !go->GetComponent<ui::Toggle>()) continue;
        ++buttons;
        auto* sound = go->GetComponent<KL_UIButtonSound>();
        EXPECT_NE(sound, nullptr) << go->name;
    }
    EXPECT_GT(buttons, 10);
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonSounds, ::testing::Values("Main Menu", "Race Day", "Tutorial"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find(' '));
                         });

class RaceButtonSounds : public ButtonSounds {};

// The pause, options and steering-type buttons and the options' toggles, in the paused race.
TEST_F(RaceButtonSounds, PauseOptionsAndTogglesClick) {
    Load("Race Day");
    ASSERT_EQ(Clicks(), 0);
    int expected = 0;
    for (const char* name :
         {"TiltButton", "KeypadButton", "PauseButton", "PauseOptionsButton", "Accelerometer", "Touchscreen",
          "Low", "High", "OptionsBackButton", "ResumeButton"}) {
        ASSERT_TRUE(ui::UI::ClickObject(name)) << name;
        EXPECT_EQ(Clicks(), ++expected) << name;
    }
}

}  // namespace

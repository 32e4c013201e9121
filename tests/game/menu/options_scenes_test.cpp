// The pause panel in a real race and the options panel behind the menu's button.
#include <gtest/gtest.h>

#include "game/menu/KL_UIOptionsManager.hpp"
#include "game/player/KL_CarCamera.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;

namespace {

// Drives the options panel from both places that open it, the main menu and a paused race. Pausing
// changes the time scale and the listener's pause flag, which belong to the whole program and not
// to a scene, so TearDown puts both back even when a test stops halfway.
class OptionsScenesTest : public testsupport::ContentFixture<> {
  protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        audio::AudioListener::pause = false;
        ContentFixture::TearDown();
    }
    static void Click(const char* name) {
        auto* go = Runtime::Find(name);
        // A fatal check ends only this helper, not the calling test, which runs on; the name in
        // the message tells which click was missed. Inactive buttons are not found either, so a
        // click also proves the button is up.
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<ui::Button>()->onClick.Raise();
    }
};

TEST_F(OptionsScenesTest, RacePausePanelPausesAndResumes) {
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    // Stored before the scene loads, as the race camera takes its far clip distance from it on
    // start.
    prefs::PlayerPrefs::SetInt("DrawDistance", 420);
    engine::SceneManager::LoadScene("Race Day");
    Runtime::RunFrames(2);
    auto* gph = KL_GamePlayHandler::Instance();
    ASSERT_NE(gph, nullptr);
    ASSERT_NE(render::Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(render::Camera::main()->farClipPlane, 420.0f);
    EXPECT_EQ(Runtime::Find("PausedMenu"), nullptr);
    gph->Paused();
    ASSERT_NE(Runtime::Find("PausedMenu"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(audio::AudioListener::pause);
    // The camera button changes the race camera's view.
    auto* cam = engine::FindObjectOfType<KL_CarCamera>();
    ASSERT_NE(cam, nullptr);
    const auto view = cam->cameraMode;
    Click("PauseCameraButton");
    // This frame runs with the time scale at 0, so the view must change without any game time
    // passing.
    Runtime::RunFrames(1);
    EXPECT_NE(cam->cameraMode, view);
    Click("PauseOptionsButton");
    EXPECT_NE(Runtime::Find("Options Panel"), nullptr);
    // The options panel replaces the pause buttons rather than lying over them. Going back must
    // bring them up again, or the resume click below fails.
    EXPECT_EQ(Runtime::Find("ResumeButton"), nullptr);
    Click("OptionsBackButton");
    Click("ResumeButton");
    EXPECT_FALSE(gph->paused);
    EXPECT_EQ(Runtime::Find("PausedMenu"), nullptr);
    // Resuming has to undo both halves of the pause: a scale left at 0 would freeze the race, and
    // a listener left paused would keep it silent.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(audio::AudioListener::pause);
}

TEST_F(OptionsScenesTest, MenuOptionsButtonOpensThePanel) {
    prefs::PlayerPrefs::SetInt("unlock_level_handled", 99);  // no popup first
    engine::SceneManager::LoadScene("Main Menu");
    Runtime::RunFrames(2);
    // Checked before the click, so the panel found afterwards was opened by the button and was not
    // already up.
    EXPECT_EQ(Runtime::Find("Options Panel"), nullptr);
    Click("OptionsButton");
    Runtime::RunFrames(1);
    ASSERT_NE(KL_UIOptionsManager::Instance(), nullptr);
    EXPECT_NE(Runtime::Find("Options Panel"), nullptr);
}

// Wherever it opens, the options panel is opaque, its rows are labelled inside its edges, and the
// stored steering type is the lit one.
TEST_F(OptionsScenesTest, OptionsPanelIsOpaqueLabelledAndShowsTheCurrentChoices) {
    prefs::PlayerPrefs::SetInt("unlock_level_handled", 99);
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
    // Type 1 is the tilt choice, checked below through the toggles. The value is stored once and
    // must show in both scenes.
    prefs::PlayerPrefs::SetInt("ControllerType", 1);
    struct Case {
        const char* scene;
        std::vector<const char*> clicks;
    } cases[] = {{"Main Menu", {"OptionsButton"}}, {"Race Day", {}}};
    for (const auto& c : cases) {
        engine::SceneManager::LoadScene(c.scene);
        Runtime::RunFrames(2);
        if (std::string(c.scene) == "Race Day") {
            // The race has no list of clicks, because its panel is reached by pausing first and
            // then using the pause menu's own button.
            KL_GamePlayHandler::Instance()->Paused();
            Click("PauseOptionsButton");
        } else {
            for (auto* name : c.clicks) Click(name);
        }
        Runtime::RunFrames(1);
        // Forces the layout now, so the rectangles read below are final and not those from before
        // the panel opened.
        ui::UI::ForceUpdateCanvases();
        auto* panel = Runtime::Find("Options Panel");
        ASSERT_NE(panel, nullptr) << c.scene;
        EXPECT_EQ(panel->GetComponent<ui::Image>()->color.a, 1.0f) << c.scene;
        auto* m = KL_UIOptionsManager::Instance();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->tilt->isOn()) << c.scene;
        // Checking the toggle that is off as well catches a panel that lights the stored choice
        // without clearing the default.
        EXPECT_FALSE(m->touch->isOn()) << c.scene;
        const ui::Rect box = panel->GetComponent<ui::RectTransform>()->screenRect();
        for (const char* row : {"Steering Label", "Graphics Label", "DrawDistanceSlider Label",
                                "MasterVolumeSlider Label", "MusicVolumeSlider Label"}) {
            auto* go = Runtime::Find(row);
            ASSERT_NE(go, nullptr) << row;
            auto* text = go->GetComponentInChildren<ui::Text>();
            ASSERT_NE(text, nullptr) << row;
            EXPECT_FALSE(text->text.empty()) << row;
            const ui::Rect r = go->GetComponent<ui::RectTransform>()->screenRect();
            // Labels sit at the left, so their left edge is the one at risk. With a panel starting
            // at x = 100, a label must begin beyond 110.
            EXPECT_GT(r.xMin(), box.xMin() + 10) << row << " in " << c.scene;
        }
        // The toggles are the rightmost items of their rows, so their right edge is measured: with
        // a panel ending at 500, each must end before 490.
        for (auto* t : {&*m->touch, &*m->tilt, &*m->joystick, &*m->low, &*m->med, &*m->high}) {
            const ui::Rect r = t->GetComponent<ui::RectTransform>()->screenRect();
            EXPECT_LT(r.xMax(), box.xMax() - 10) << t->gameObject()->name << " in " << c.scene;
        }
        // The race leaves time stopped and sound paused; both are restored after each scene so
        // that the next one, in whatever order, starts running.
        engine::Time::SetTimeScale(1);
        audio::AudioListener::pause = false;
    }
}

}  // namespace

// The options panel, the settings applier and the pause panel through the real runtime.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/menu/KL_UIOptionsHandler.hpp"
#include "game/menu/KL_UIOptionsManager.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Quality.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/vehicle/Vehicles.hpp"

using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

// The runtime, the prefs, the quality level, the listener's volume and the time scale are reached
// through static calls and shared by the whole process. Each test therefore gets them set to known
// values first, and the panel is built only when a test asks for it.
class OptionsTest : public ::testing::Test {
  protected:
    // The store is switched to memory before it is wiped, so that DeleteAll is aimed at the
    // in-memory store. Quality starts at 2 because the tests below pick 0 or 1, which makes each
    // pick a visible change.
    void SetUp() override {
        Runtime::Reset();
        PlayerPrefs::UseInMemory();
        PlayerPrefs::DeleteAll();
        vehicle::Vehicles::Reset();
        render::Quality::SetLevel(2);
        audio::AudioListener::volume = 1;
        audio::AudioListener::pause = false;
        engine::Time::SetTimeScale(1);
    }
    // OnOptionsChanged is static, and the steering test subscribes a lambda that holds a reference
    // to its local counter. Without Clear, a later test raising the event would write to a
    // variable that no longer exists.
    void TearDown() override {
        KL_UIOptionsManager::OnOptionsChanged.Clear();
        engine::Time::SetTimeScale(1);
        audio::AudioListener::pause = false;
        Runtime::Reset();
    }

    ui::Toggle* MakeToggle(const char* name) {
        return engine::CreateGameObject(name)->AddComponent<ui::Toggle>();
    }
    ui::Slider* MakeSlider(const char* name, float lo, float hi) {
        auto* s = engine::CreateGameObject(name)->AddComponent<ui::Slider>();
        s->minValue = lo;
        s->maxValue = hi;
        return s;
    }

    // Returns the panel complete but switched off. The caller stores the prefs it wants shown and
    // then activates the object, so the order is build, store, activate or store, build, activate,
    // but never activate first.
    KL_UIOptionsManager* MakePanel() {
        engine::ConstructionScope scope;
        auto* go = engine::CreateGameObject("Options");
        // Switched off before the component is added, so the panel cannot open while its toggle
        // and slider references are still unset.
        go->SetActive(false);
        auto* m = go->AddComponent<KL_UIOptionsManager>();
        m->touch = MakeToggle("Touchscreen");
        m->tilt = MakeToggle("Accelerometer");
        m->joystick = MakeToggle("Joystick");
        m->low = MakeToggle("Low");
        m->med = MakeToggle("Medium");
        m->high = MakeToggle("High");
        m->drawDistance = MakeSlider("DrawDistance", 100, 1000);
        m->masterVolume = MakeSlider("MasterVolume", 0, 1);
        m->musicVolume = MakeSlider("MusicVolume", 0, 1);
        return m;
    }
};

TEST_F(OptionsTest, OpeningShowsStoredSettingsAndSaneValuesForBadOnes) {
    vehicle::Vehicles::mobileControllerEnabled = true;
    PlayerPrefs::SetInt("ControllerType", 3);
    PlayerPrefs::SetInt("DrawDistance", 450);
    // NaN compares false with both ends of a range, so a plain clamp would let it through to the
    // slider. The expected result is full volume, 1.
    PlayerPrefs::SetFloat("MasterVolume", std::numeric_limits<float>::quiet_NaN());
    // 7 lies above the slider's maximum of 1 and has to come out as that maximum.
    PlayerPrefs::SetFloat("MusicVolume", 7.0f);
    render::Quality::SetLevel(1);
    auto* m = MakePanel();
    m->gameObject()->SetActive(true);
    Runtime::Frame(1.0 / 60);
    EXPECT_FALSE(m->touch->isOn());
    EXPECT_FALSE(m->tilt->isOn());
    EXPECT_TRUE(m->joystick->isOn());
    EXPECT_TRUE(m->med->isOn());
    EXPECT_FALSE(m->low->isOn());
    EXPECT_FALSE(m->high->isOn());
    EXPECT_FLOAT_EQ(m->drawDistance->value(), 450);
    EXPECT_FLOAT_EQ(m->masterVolume->value(), 1.0f);
    EXPECT_FLOAT_EQ(m->musicVolume->value(), 1.0f);
}

// The handler is called directly with each toggle instead of through a click. It reads the
// toggle's state as it was before the choice: an off toggle is switched on, stored and announced.
TEST_F(OptionsTest, SteeringTogglesStoreTypeAndRaiseTheEvent) {
    auto* m = MakePanel();
    m->gameObject()->SetActive(true);
    int raised = 0;
    KL_UIOptionsManager::OnOptionsChanged.Subscribe([&] { ++raised; });
    struct Case {
        ui::Toggle* toggle;
        int type;
    };
    // Touch comes last so that it is the toggle left on, which the call after the loop needs for
    // the opposite branch. The types are 1, 3 and 0, so they can't be taken from the position in
    // the list.
    for (Case c : {Case{&*m->tilt, 1}, Case{&*m->joystick, 3}, Case{&*m->touch, 0}}) {
        // Forced off silently, since a notification here could run the handler a second time and
        // spoil the count of events.
        c.toggle->SetIsOnWithoutNotify(false);
        m->SetControllerType(c.toggle);
        // The fallback of -1 tells a missing key apart from type 0, which is a valid choice.
        EXPECT_EQ(PlayerPrefs::GetInt("ControllerType", -1), c.type);
        EXPECT_EQ(static_cast<int>(vehicle::Vehicles::mobileController), c.type);
        EXPECT_EQ(m->touch->isOn(), c.type == 0);
        EXPECT_EQ(m->tilt->isOn(), c.type == 1);
        EXPECT_EQ(m->joystick->isOn(), c.type == 3);
    }
    EXPECT_EQ(raised, 3);
    // An "on" toggle is only switched off: nothing stored, no event.
    m->SetControllerType(&*m->touch);
    EXPECT_FALSE(m->touch->isOn());
    EXPECT_EQ(raised, 3);
}

// The level goes from 2 in SetUp to 0 and then to 1, so neither check can pass on a value left
// from before.
TEST_F(OptionsTest, QualityTogglesSetTheEngineLevel) {
    auto* m = MakePanel();
    m->gameObject()->SetActive(true);
    m->low->SetIsOnWithoutNotify(false);
    m->SetQuality(&*m->low);
    EXPECT_EQ(render::Quality::GetLevel(), 0);
    // Quality is one choice among three toggles, so picking low must leave high off.
    EXPECT_FALSE(m->high->isOn());
    m->SetQuality(&*m->med);
    EXPECT_EQ(render::Quality::GetLevel(), 1);
}

TEST_F(OptionsTest, SlidersStoreAndApplierAppliesOnChange) {
    engine::GameObject* camGo;
    {
        engine::ConstructionScope scope;
        camGo = engine::CreateGameObject("Camera");
        camGo->AddComponent<render::Camera>();
        engine::CreateGameObject("Applier")->AddComponent<KL_QualitySettingsApplier>();
    }
    // The applier gets one frame before the first check. SetUp wiped the prefs, so it finds no
    // stored draw distance and must use its default.
    Runtime::Frame(1.0 / 60);
    auto* cam = camGo->GetComponent<render::Camera>();
    EXPECT_FLOAT_EQ(cam->farClipPlane, 300.0f);  // default draw distance
    auto* m = MakePanel();
    m->gameObject()->SetActive(true);
    // The distance is stored as an integer and cut, not rounded: 612.9 becomes 612 rather than
    // 613. The camera must show 612 too, and no frame runs in between, so the change has to reach
    // it within the call.
    m->drawDistance->SetValueWithoutNotify(612.9f);
    m->SetDrawDistance(&*m->drawDistance);
    EXPECT_EQ(PlayerPrefs::GetInt("DrawDistance", 0), 612);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 612.0f);
    // Set silently, so that the explicit call on the next line is what stores the volume.
    m->masterVolume->SetValueWithoutNotify(0.25f);
    m->SetMasterVolume(&*m->masterVolume);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume", 0), 0.25f);
    EXPECT_FLOAT_EQ(audio::AudioListener::volume, 0.25f);
    m->musicVolume->SetValueWithoutNotify(0.5f);
    m->SetMusicVolume(&*m->musicVolume);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume", 0), 0.5f);
}

TEST_F(OptionsTest, PausePanelStopsAndResumesTime) {
    engine::GameObject *menu, *buttons, *options;
    KL_UIOptionsHandler* h;
    {
        engine::ConstructionScope scope;
        menu = engine::CreateGameObject("PausedMenu");
        buttons = engine::CreateGameObject("PausedButtons");
        options = engine::CreateGameObject("OptionsMenu");
        menu->SetActive(false);
        options->SetActive(false);
        h = engine::CreateGameObject("Pause")->AddComponent<KL_UIOptionsHandler>();
        h->pausedMenu = menu;
        h->pausedButtons = buttons;
        h->optionsMenu = options;
    }
    // A frame passes before the event is raised, so that the handler has started and is listening.
    Runtime::Frame(1.0 / 60);
    KL_GamePlayHandler::OnPaused.Raise();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(audio::AudioListener::pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    h->OptionsMenu(true);
    EXPECT_TRUE(options->activeSelf());
    EXPECT_FALSE(buttons->activeSelf());
    // Resuming happens while the options are still open over the hidden buttons. The paused menu
    // must close from that state as well, not just from its first page.
    KL_GamePlayHandler::OnResumed.Raise();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(audio::AudioListener::pause);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Once the panel is gone it no longer listens.
    h->gameObject()->SetActive(false);
    KL_GamePlayHandler::OnPaused.Raise();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace

#include "game/menu/KL_UIGraphicsButton.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace {
// Clicking the first button moves the level from 2 to 0. The green channel then tells the buttons
// apart: 1.0 on the chosen one, 0.2 on the other two.
TEST_F(OptionsTest, GraphicsButtonsPickTheLevelAndLightTheCurrentOne) {
    KL_UIGraphicsButton* buttons[3];
    {
        engine::ConstructionScope scope;
        for (int i = 0; i < 3; ++i) {
            auto* go = engine::CreateGameObject("Quality" + std::to_string(i));
            go->AddComponent<ui::Image>()->color = engine::Color(0.2f, 0.2f, 0.2f, 1);
            // The image and the button are added before the component that works with them. The
            // test never assigns its button field, so the component has to find the button on its
            // own object.
            go->AddComponent<ui::Button>();
            buttons[i] = go->AddComponent<KL_UIGraphicsButton>();
            buttons[i]->_graphicsLevel = static_cast<KL_UIGraphicsButton::GraphicsLevel>(i);
        }
    }
    // Raised before any frame has run, so the click listener must already be attached when the
    // construction scope ends.
    buttons[0]->button->onClick.Raise();
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(render::Quality::GetLevel(), 0);
    for (int i = 0; i < 3; ++i) {
        auto c = buttons[i]->gameObject()->GetComponent<ui::Image>()->color;
        EXPECT_FLOAT_EQ(c.g, i == 0 ? 1.0f : 0.2f) << i;
    }
}
}  // namespace

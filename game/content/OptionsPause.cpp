/*
 * Builds the race's pause screen and the options panel as trees of UI objects, and connects their
 * controls to the game by event subscriptions. Small helpers make the captions, buttons, panels,
 * toggles and sliders; the two public builders place them and attach the actions. Button clicks in
 * the pause screen go to a KL_UIOptionsHandler on its root, while toggle and slider changes go to
 * a KL_UIOptionsManager on the options panel. The callbacks outlive the builders, so they hold
 * engine::Ref references and test them before use. The pause button shows and hides itself from
 * race events, independently of the menu.
 */
#include "game/content/OptionsPause.hpp"

#include <string>

#include "game/content/UiKit.hpp"
#include "game/menu/KL_UIOptionsHandler.hpp"
#include "game/menu/KL_UIOptionsManager.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/widgets/KL_UIButtonSound.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/vehicle/Vehicles.hpp"

namespace content {
namespace {
using engine::Color;

namespace palette = kit::palette;
const Color kLime(0.667f, 1, 0, 1);
// A long caption takes two lines rather than spilling out of its button.
constexpr kit::TextLook kCaption{true, Color::Clear(), Color::Clear(), 1.5f, true};

ui::Text* Label(engine::GameObject* parent, const std::string& s, int size) {
    return kit::Label(kit::Stretched(parent, "Text")->gameObject(), s, static_cast<float>(size),
                      Color::White(), kCaption);
}

ui::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                       glm::vec2 pos, glm::vec2 size, Color color) {
    auto* b = kit::Button(parent, name, {0.5f, 0.5f}, pos, size, color, ui::Sprite::Rounded(16));
    Label(b->gameObject(), caption, 34);
    return b;
}

engine::GameObject* MakePanel(engine::GameObject* parent, const std::string& name, glm::vec2 size,
                              const std::string& title) {
    auto* rt = kit::Place(parent, name, {0, 0}, size);
    // Panels are opaque: nothing of the screen behind shows through under their controls.
    kit::Fill(rt->gameObject(), palette::kOpaquePanel, ui::Sprite::Rounded(24), true);
    // Anchored to the panel's top edge, so the title keeps its distance from that edge whatever
    // the panel's height.
    auto* head = kit::PlaceAt(rt->gameObject(), "Title", {0.5f, 1}, {0, -45}, {size.x, 70});
    Label(head->gameObject(), title, 46);
    return rt->gameObject();
}

ui::Toggle* MakeToggle(engine::GameObject* parent, const std::string& name, const std::string& caption,
                       glm::vec2 pos) {
    auto* rt = kit::Place(parent, name, pos, {160, 56});
    kit::Fill(rt->gameObject(), palette::kGrey, ui::Sprite::Rounded(12), true);
    // The mark fills the whole toggle, so a lit toggle turns blue instead of showing a small tick.
    auto* markImg = kit::Fill(kit::Stretched(rt->gameObject(), "Checkmark")->gameObject(), palette::kBlue,
                              ui::Sprite::Rounded(12), false);
    rt->gameObject()->AddComponent<KL_UIButtonSound>();
    auto* t = rt->gameObject()->AddComponent<ui::Toggle>();
    t->graphic = markImg;
    Label(rt->gameObject(), caption, 28);
    return t;
}

// A row's caption, left-aligned inside the panel's margin.
void RowLabel(engine::GameObject* parent, const std::string& name, const std::string& caption, float y) {
    // The caption's box runs from x = -375 to -185. In the 820-wide options panel, whose left edge
    // is at -410, that leaves a margin of 35 and ends before the controls, which begin at about
    // -130.
    auto* cap = kit::PlaceAt(parent, name, {0.5f, 0.5f}, {-375, y}, {190, 50}, {0, 0.5f});
    Label(cap->gameObject(), caption, 26)->alignment = ui::Text::Anchor::MiddleLeft;
}

// The slider has no handle: the orange fill alone shows the value. Only the range is set here, not
// a starting value.
ui::Slider* MakeSlider(engine::GameObject* parent, const std::string& name, const std::string& caption,
                       float y, float lo, float hi) {
    RowLabel(parent, name + " Label", caption, y);
    auto* rt = kit::Place(parent, name, {95, y}, {440, 26});
    kit::Fill(rt->gameObject(), palette::kGrey, ui::Sprite::Rounded(13), true);
    auto* fill = kit::Stretched(rt->gameObject(), "Fill");
    kit::Fill(fill->gameObject(), palette::kOrange, ui::Sprite::Rounded(13), false);
    auto* s = rt->gameObject()->AddComponent<ui::Slider>();
    s->minValue = lo;
    s->maxValue = hi;
    s->fillRect = fill;
    return s;
}

// A group of toggles that acts like radio buttons: a click on one runs the panel's choice.
template <class Choose>
void WireChoice(ui::Toggle* t, Choose choose) {
    engine::Ref<ui::Toggle> self = t;
    // The new value is ignored, because a click on the lit toggle would arrive as "off" and a
    // radio button must stay lit. Nothing here unlights the neighbouring toggles; that is left to
    // choose.
    t->onValueChanged.Subscribe([self, choose](bool on) {
        if (!self) return;
        // Both writes skip notification, since a notifying write would enter this same callback
        // again. The clicked toggle is off while choose runs and is lit afterwards, whatever
        // choose did to it.
        self->SetIsOnWithoutNotify(false);
        choose(&*self);
        self->SetIsOnWithoutNotify(true);
        (void)on;
    });
}

// The options page: steering, graphics, draw distance and volumes. Starts hidden.
engine::GameObject* BuildOptionsPanel(engine::GameObject* parent, glm::vec2 size) {
    auto* panel = MakePanel(parent, "Options Panel", size, "Options");
    // Switched off before the manager is added, so the manager joins an inactive object while its
    // toggle and slider fields are still unset.
    panel->SetActive(false);
    auto* m = panel->AddComponent<KL_UIOptionsManager>();
    // Each row has its caption; the current steering type and quality are the lit toggles.
    RowLabel(panel, "Steering Label", "Steering", 150);
    // Toggles are 160 wide and 175 apart, which leaves gaps of 15. The last one ends at 300 + 80 =
    // 380, inside the panel's right edge at 410.
    m->touch = MakeToggle(panel, "Touchscreen", "Buttons", {-50, 150});
    m->tilt = MakeToggle(panel, "Accelerometer", "Tilt", {125, 150});
    m->joystick = MakeToggle(panel, "Joystick", "Joystick", {300, 150});
    RowLabel(panel, "Graphics Label", "Graphics", 70);
    m->low = MakeToggle(panel, "Low", "Low", {-50, 70});
    m->med = MakeToggle(panel, "Medium", "Medium", {125, 70});
    m->high = MakeToggle(panel, "High", "High", {300, 70});
    engine::Ref<KL_UIOptionsManager> mgr = m;
    for (auto* t : {&*m->touch, &*m->tilt, &*m->joystick})
        WireChoice(t, [mgr](ui::Toggle* x) {
            if (mgr) mgr->SetControllerType(x);
        });
    for (auto* t : {&*m->low, &*m->med, &*m->high})
        WireChoice(t, [mgr](ui::Toggle* x) {
            if (mgr) mgr->SetQuality(x);
        });
    m->drawDistance = MakeSlider(panel, "DrawDistanceSlider", "Draw distance", -10, 100, 1000);
    m->masterVolume = MakeSlider(panel, "MasterVolumeSlider", "Sound", -70, 0, 1);
    m->musicVolume = MakeSlider(panel, "MusicVolumeSlider", "Music", -130, 0, 1);
    m->drawDistance->wholeNumbers = true;
    // One lambda wires each slider to its own setter through a member pointer. The float from the
    // event is dropped, because the setters take the slider itself.
    auto wire = [mgr](ui::Slider* s, void (KL_UIOptionsManager::*f)(ui::Slider*)) {
        engine::Ref<ui::Slider> self = s;
        s->onValueChanged.Subscribe([mgr, self, f](float) {
            if (mgr && self) ((*mgr).*f)(&*self);
        });
    };
    // Wired after the ranges and whole-number mode are set, so a value change caused by that setup
    // cannot reach the manager.
    wire(&*m->drawDistance, &KL_UIOptionsManager::SetDrawDistance);
    wire(&*m->masterVolume, &KL_UIOptionsManager::SetMasterVolume);
    wire(&*m->musicVolume, &KL_UIOptionsManager::SetMusicVolume);
    return panel;
}
// Shows the pause button while a car races: hidden when the race ends, back at a revive.
class PauseButtonInRace : public engine::Component {
  public:
    // The subscriptions last from Awake to OnDestroy and not just while the object is active. Show
    // switches off this component's own object, and the spawn event must still arrive to switch it
    // back on.
    void Awake() override {
        spawned_ = KL_GamePlayHandler::OnPlayerSpawned.Listen([this](KL_PlayerHandler*) { Show(true); });
        won_ = KL_GamePlayHandler::OnPlayerWon.Listen(
            [this](KL_PlayerHandler*, const std::array<int, 4>&) { Show(false); });
        died_ = KL_GamePlayHandler::OnPlayerDied.Listen([this](KL_PlayerHandler*) { Show(false); });
    }
    // The listeners capture a bare this, so they must be dropped before the component goes away.
    void OnDestroy() override {
        spawned_.Reset();
        won_.Reset();
        died_.Reset();
    }

  private:
    void Show(bool on) {
        if (gameObject()->activeSelf() != on) gameObject()->SetActive(on);
    }
    engine::Subscription spawned_, won_, died_;
};

}  // namespace

void BuildPausePanel(KL_GamePlayHandler& gph, engine::GameObject& canvas) {
    (void)gph;
    auto* root = ui::CreateUIObject("Pause", &canvas);
    root->Stretch();
    root->gameObject()->AddComponent<KL_QualitySettingsApplier>();
    // The handler sits on the root, which stays active here, and not on the menu that gets hidden.
    auto* h = root->gameObject()->AddComponent<KL_UIOptionsHandler>();
    engine::Ref<KL_UIOptionsHandler> handler = h;

    // In the top-right corner beside the time panel; gone with the HUD once the race has ended,
    // so it never sits over the results.
    auto* pauseBtn = ui::CreateUIObject("PauseButton", root->gameObject());
    pauseBtn->Set({1, 1}, {1, 1}, {-50, -46}, {64, 64});
    pauseBtn->gameObject()->AddComponent<PauseButtonInRace>();
    auto* face = pauseBtn->gameObject()->AddComponent<ui::Image>();
    face->sprite = ui::Sprite::Rounded(16);
    face->color = palette::kGrey;
    pauseBtn->gameObject()->AddComponent<KL_UIButtonSound>();
    pauseBtn->gameObject()->AddComponent<ui::Button>()->onClick.Subscribe([handler] {
        if (handler) handler->ResumeGame();  // toggles the pause either way
    });
    Label(pauseBtn->gameObject(), "II", 32);

    auto* menu = ui::CreateUIObject("PausedMenu", root->gameObject());
    menu->Stretch();
    auto* dim = menu->gameObject()->AddComponent<ui::Image>();
    dim->color = Color(0, 0, 0, 0.55f);
    auto* buttons = MakePanel(menu->gameObject(), "PausedButtons", {460, 555}, "Paused");
    // Buttons are 72 tall at steps of 85, leaving gaps of 13. The fifth ends at -203 - 36 = -239,
    // and the panel's bottom edge is at -277.5, so a sixth needs a taller panel.
    auto* resume = MakeButton(buttons, "ResumeButton", "Resume", {0, 137}, {340, 72}, palette::kOrange);
    auto* restart = MakeButton(buttons, "PauseRestartButton", "Restart", {0, 52}, {340, 72}, palette::kBlue);
    auto* options = MakeButton(buttons, "PauseOptionsButton", "Options", {0, -33}, {340, 72}, palette::kGrey);
    auto* camera = MakeButton(buttons, "PauseCameraButton", "Camera", {0, -118}, {340, 72}, palette::kGrey);
    auto* mainMenu =
        MakeButton(buttons, "PauseMenuButton", "Main Menu", {0, -203}, {340, 72}, palette::kGrey);
    // A child of the menu and not of the button panel, so the two pages can be switched
    // separately, yet hiding the menu hides both.
    auto* optionsPanel = BuildOptionsPanel(menu->gameObject(), {820, 540});
    auto* back =
        MakeButton(optionsPanel, "OptionsBackButton", "Back", {0, -210}, {220, 60}, palette::kOrange);

    resume->onClick.Subscribe([handler] {
        if (handler) handler->ResumeGame();
    });
    restart->onClick.Subscribe([handler] {
        if (handler) handler->RestartGame();
    });
    mainMenu->onClick.Subscribe([handler] {
        if (handler) handler->MainMenu();
    });
    options->onClick.Subscribe([handler] {
        if (handler) handler->OptionsMenu(true);
    });
    back->onClick.Subscribe([handler] {
        if (handler) handler->OptionsMenu(false);
    });
    camera->onClick.Subscribe([handler] {
        if (handler) handler->ChangeCamera();
    });

    // The handler was added before these objects existed, so its fields are filled only now, once
    // the tree is complete.
    h->pausedMenu = menu->gameObject();
    h->pausedButtons = buttons;
    h->optionsMenu = optionsPanel;
    h->restartButton = restart->gameObject();
    // The menu starts closed. The options page has its own off state, so activating the menu alone
    // reveals just the buttons.
    menu->gameObject()->SetActive(false);
}

engine::GameObject* BuildMenuOptions(engine::GameObject& canvas, std::function<void()> onBack) {
    // The game's on-screen controls are the car package's mobile controller, always on; the panel
    // shows the stored steering type only while it is.
    vehicle::Vehicles::mobileControllerEnabled = true;
    auto* panel = BuildOptionsPanel(&canvas, {820, 540});
    auto* back = MakeButton(panel, "OptionsBackButton", "Back", {0, -210}, {220, 60}, palette::kOrange);
    // Calling an empty std::function throws, so without onBack the button is left with no action.
    if (onBack) back->onClick.Subscribe(std::move(onBack));
    return panel;
}
}  // namespace content

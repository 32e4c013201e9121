// The race's on-screen controls (steering buttons or tilt, gas, brake, handbrake, nitro with its
// bar, horn, steering-type choice) at the screen edges, and the results panel over the middle.
#include <functional>
#include <string>

#include "game/content/RaceInterface.hpp"
#include "game/content/UiKit.hpp"
#include "game/menu/SaveFailureNotice.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race_ui/ControlLight.hpp"
#include "game/race_ui/KL_NitrosButtonHandler.hpp"
#include "game/race_ui/KL_UIController_Type.hpp"
#include "game/race_ui/KL_UIGameOverPanel.hpp"
#include "game/race_ui/KL_UIHorn.hpp"
#include "game/race_ui/RaceControlKeys.hpp"
#include "game/race_ui/VehicleTouchControls.hpp"
#include "game/widgets/KL_UIButtonSlideAnimation.hpp"
#include "game/widgets/KL_UIButtonSound.hpp"
#include "game/widgets/KL_UICountAnimation.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/Vehicles.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {
namespace {

// At 0.92 alpha the cards of both result views and the save notice are nearly solid, while kDim
// lets the stopped race show through behind them.
constexpr Color kPanel{0.06f, 0.07f, 0.1f, 0.92f};
constexpr Color kDim{0, 0, 0, 0.55f};
// The on-screen controls are see-through, so they leave the road in view on a desktop; each lights
// up while its finger, key or pad button holds it.
constexpr Color kControl{0.08f, 0.09f, 0.12f, 0.28f};
namespace palette = kit::palette;
// A lit control keeps some transparency too: its alpha goes from 0.28 to 0.7, so the road is still
// faintly visible under a held button.
constexpr Color kControlLit = palette::WithAlpha(palette::kOrange, 0.7f);
constexpr Color kBlue{0.2f, 0.5f, 0.95f, 1};
constexpr Color kRed{0.9f, 0.18f, 0.15f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.2f, 1};
constexpr Color kPale{0.78f, 0.8f, 0.86f, 1};

// The controls' and the results' faces take the pointer.
ui::Image* Fill(ui::RectTransform* rt, Color c, ui::Sprite sprite = ui::Sprite::Rounded(14)) {
    // The last argument makes the face a pointer target. Callers that draw a pure decoration, such
    // as a row background or a badge, set raycastTarget to false on the returned image, so that it
    // does not take a press meant for a button.
    return kit::Fill(rt->gameObject(), c, sprite, true);
}

ui::Text* Label(ui::RectTransform* rt, const std::string& text, float size, Color c = Color::White(),
                ui::Text::Anchor align = ui::Text::Anchor::MiddleCenter, bool bold = true) {
    // Each label starts with the same look. Callers that put dark letters on a bright face clear
    // outlineColor on the returned text afterwards.
    return kit::Label(rt->gameObject(), text, size, c,
                      kit::TextLook{bold, Color::Clear(), Color(0, 0, 0, 0.8f)}, align);
}

// A caption stretched over its parent.
ui::Text* Caption(GameObject* parent, const std::string& text, float size, Color c = Color::White()) {
    return Label(kit::Stretched(parent, "Text"), text, size, c);
}

// Builds a rounded button with one click handler. F is taken by value, so one callable can serve
// several buttons, as the menu lambda does in BuildResults. With an empty text no caption is made
// and fontSize has no effect; callers use that to add two lines of their own or to keep a pointer
// to the caption.
template <class F>
ui::Button* MakeButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                       Color c, const std::string& text, float fontSize, F onClick) {
    auto* b = kit::Button(parent, name, anchor, pos, size, c, ui::Sprite::Rounded(18));
    b->onClick.Subscribe(onClick);
    if (!text.empty()) Caption(b->gameObject(), text, fontSize);
    return b;
}

// Puts the image and the component T on one object and returns the component. LightWhileHeld
// relies on this when it looks up the image from the button. Unlike MakeButton, it creates a
// caption even for an empty text; the horn and the handbrake pass "" and add a second, smaller
// caption themselves.
template <class T>
T* TouchButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
               const std::string& text, ui::Sprite sprite = ui::Sprite::Rounded(22)) {
    auto* rt = kit::PlaceAt(parent, name, anchor, pos, size);
    auto* img = Fill(rt, kControl, sprite);
    img->outlineColor = Color(1, 1, 1, 0.3f);
    img->outlineWidth = 2;
    auto* b = rt->gameObject()->AddComponent<T>();
    // The size is fixed at 30 here, so a control that needs another size has its child texts
    // changed after the call, as the gas and brake pedals do.
    Caption(rt->gameObject(), text, 30, Color(1, 1, 1, 0.75f));
    return b;
}

// Adds a ControlLight that is lit while the on-screen button is pressed or alsoHeld returns true,
// so a key or a pad lights the same face as a finger. B must have a pressing member. This only
// sets up the light; it does not drive the car.
template <class B>
void LightWhileHeld(B* button, std::function<bool()> alsoHeld, ui::Image* face = nullptr,
                    Color idle = kControl) {
    auto* light = button->gameObject()->template AddComponent<ControlLight>();
    // Without an explicit face the button's own image is lit. The nitro button has to pass one,
    // because its own image is almost invisible.
    light->face = face ? face : button->gameObject()->template GetComponent<ui::Image>();
    light->idle = idle;
    light->lit = kControlLit;
    // The test keeps a Ref and checks it on each call instead of holding the raw pointer. If the
    // button is gone, its half counts as not pressed and alsoHeld still decides.
    engine::Ref<B> ref = button;
    light->held = [ref, alsoHeld = std::move(alsoHeld)] {
        auto* b = ref.Get();
        return (b && b->pressing) || (alsoHeld && alsoHeld());
    };
}

// Builds the controls under one stretched root, so anchors such as {0, 0} and {1, 0} mean the
// lower corners of the screen. The VehicleTouchControls on the root is created first and its
// fields are filled as the buttons appear; the click handlers and RaceControlKeys then share that
// one component.
void BuildControls(GameObject& canvas) {
    using vehicle::Vehicles;
    Vehicles::mobileControllerEnabled = true;
    // Applies the stored steering type before the buttons exist; 0 is used when nothing is stored
    // under the key.
    Vehicles::SetMobileController(prefs::PlayerPrefs::GetInt(KL_UIController_Type::kKey, 0));

    auto* root = ui::CreateUIObject("Touch Controls", &canvas);
    root->Stretch();
    GameObject* go = root->gameObject();
    auto* controls = go->AddComponent<VehicleTouchControls>();

    // Left edge: steering, with the horn above it.
    auto* steering = ui::CreateUIObject("Steering Buttons", go);
    // Left and right sit in a group of their own, and controls receives the group besides the two
    // buttons, so steering can be shown or hidden without touching the horn or the pedals.
    steering->Stretch();
    controls->steeringButtons = steering->gameObject();
    // Both buttons share an anchor and a size, so the distance in x gives the gap: 186 - 70 = 116,
    // less the width of 104, leaves 12 between them.
    controls->leftButton = TouchButton<VehicleTouchButton>(steering->gameObject(), "LeftButton", {0, 0},
                                                           {70, 70}, {104, 104}, "<");
    controls->rightButton = TouchButton<VehicleTouchButton>(steering->gameObject(), "RightButton", {0, 0},
                                                            {186, 70}, {104, 104}, ">");
    auto* horn =
        TouchButton<KL_UIHorn>(go, "HornButton", {0, 0}, {60, 186}, {84, 84}, "", ui::Sprite::Circle());
    Caption(horn->gameObject(), "HORN", 18, Color(1, 1, 1, 0.75f));

    // Steering choice, beside the horn.
    auto* choice = kit::PlaceAt(go, "Steering Type", {0, 0}, {160, 256}, {284, 48});
    Fill(choice, Color(0, 0, 0, 0.35f), ui::Sprite::Rounded(16));
    struct Choice {
        const char* name;
        const char* text;
        float x;
        KL_UIController_Type::ControllerType type;
    };
    // Each entry becomes one button that carries its own controller type. The x values are scaled
    // by 0.95, so the buttons stand at -68.4 and 68.4; that is 136.8 apart, which leaves 8.8
    // between two faces 128 wide.
    for (const Choice& c :
         {Choice{"KeypadButton", "BUTTONS", -72, KL_UIController_Type::ControllerType::keypad},
          Choice{"TiltButton", "TILT", 72, KL_UIController_Type::ControllerType::accelerometer}}) {
        auto* rt = kit::PlaceAt(choice->gameObject(), c.name, {0.5f, 0.5f}, {c.x * 0.95f, 0}, {128, 40});
        Fill(rt, Color(0.3f, 0.32f, 0.38f, 1), ui::Sprite::Rounded(12));
        auto* type = rt->gameObject()->AddComponent<KL_UIController_Type>();
        type->_controllerType = c.type;
        rt->gameObject()->AddComponent<KL_UIButtonSound>();
        auto* b = rt->gameObject()->AddComponent<ui::Button>();
        // The type component is added before the button so that the handler can hold a Ref to it;
        // a click after the component is gone does nothing.
        b->onClick.Subscribe([ref = engine::Ref<KL_UIController_Type>(type)] {
            if (auto* t = ref.Get()) t->OnClick();
        });
        auto* t = Caption(rt->gameObject(), c.text, 18, Color(0.05f, 0.05f, 0.08f, 1));
        // The letters are nearly black, so the outline is cleared to keep them readable.
        t->outlineColor = Color::Clear();
    }

    // Right edge: gas pedal, brake, handbrake and the nitro button with its bar.
    controls->gasButton =
        TouchButton<VehicleTouchButton>(go, "GasButton", {1, 0}, {-70, 100}, {104, 164}, "GAS");
    controls->brakeButton =
        TouchButton<VehicleTouchButton>(go, "BrakeButton", {1, 0}, {-190, 70}, {112, 104}, "BRAKE");
    controls->handbrakeButton =
        TouchButton<VehicleTouchButton>(go, "HandbrakeButton", {1, 0}, {-190, 162}, {100, 52}, "");
    Caption(controls->handbrakeButton->gameObject(), "HAND", 18, Color(1, 1, 1, 0.75f));
    // These loops replace the size of 30 that TouchButton gave the captions, so they must run
    // after the buttons are built.
    for (auto* t : controls->brakeButton->gameObject()->GetComponentsInChildren<ui::Text>()) t->fontSize = 22;
    for (auto* t : controls->gasButton->gameObject()->GetComponentsInChildren<ui::Text>()) t->fontSize = 24;

    // The nitro button is a stack: the glow, then the visible face, then the count badge, the
    // "+AD" tag and the hint as later children. The object itself carries the handler, the click
    // and an image with alpha 0.01. Keep the glow created before the face, or it would cover it.
    auto* nitroRt = kit::PlaceAt(go, "NitroButton", {1, 0}, {-70, 250}, {104, 104});
    GameObject* nitroGo = nitroRt->gameObject();
    // The glow while a burst runs, drawn under the button.
    auto* effect = kit::PlaceAt(nitroGo, "NOSEffect", {0.5f, 0.5f}, {0, 0}, {134, 134});
    Fill(effect, Color(0.2f, 0.75f, 1, 0.45f), ui::Sprite::Circle());
    auto* face = kit::PlaceAt(nitroGo, "Face", {0.5f, 0.5f}, {0, 0}, {104, 104});
    const Color nitroIdle(0.1f, 0.35f, 0.8f, 0.5f);
    auto* faceImg = Fill(face, nitroIdle, ui::Sprite::Circle());
    faceImg->outlineColor = Color(0.6f, 0.9f, 1, 0.9f);
    faceImg->outlineWidth = 3;
    // The face is only for show and lets a press through; the button components are on its parent.
    faceImg->raycastTarget = false;
    Caption(face->gameObject(), "NOS", 30);
    Fill(nitroRt, Color(0, 0, 0, 0.01f), ui::Sprite::Circle());  // catches the finger
    // The handler is given its parts one by one while they are built. The glow and the hint are
    // switched off below, so a race opens without them.
    auto* nitro = nitroGo->AddComponent<KL_NitrosButtonHandler>();
    nitro->IsInGamePlay = true;
    nitro->NOSEffect = effect->gameObject();
    auto* badge = kit::PlaceAt(nitroGo, "NitroCount", {0, 0}, {14, 14}, {44, 44});
    Fill(badge, palette::kOrange, ui::Sprite::Circle())->raycastTarget = false;
    nitro->CurrentNitrosAmount =
        Label(kit::PlaceAt(badge->gameObject(), "Count", {0.5f, 0.5f}, {0, 0}, {44, 44}), "0", 24);
    // "+AD" shows while no charge is left: it asks for a video charge.
    auto* ad = kit::PlaceAt(nitroGo, "NitroAdButton", {1, 1}, {-10, -10}, {56, 34});
    Fill(ad, palette::kGreen, ui::Sprite::Rounded(10));
    // The letters do not take the pointer, so a press on them lands on the green tag behind, which
    // has the button.
    Label(kit::PlaceAt(ad->gameObject(), "Text", {0.5f, 0.5f}, {0, 0}, {56, 34}), "+AD", 20)->raycastTarget =
        false;
    ad->gameObject()->AddComponent<KL_UIButtonSound>();
    // The tag and the nitro button both call NOSClick and pass nothing about which one was
    // pressed, so the choice between a burst and a video cannot depend on the button used.
    ad->gameObject()->AddComponent<ui::Button>()->onClick.Subscribe(
        [ref = engine::Ref<VehicleTouchControls>(controls)] {
            if (auto* c = ref.Get()) c->NOSClick();
        });
    nitro->WatchAdIcon = ad->gameObject();
    auto* hand = kit::PlaceAt(nitroGo, "Hand", {0.5f, 1}, {0, 50}, {150, 52});
    Fill(hand, kGold, ui::Sprite::Rounded(14))->raycastTarget = false;
    Label(kit::PlaceAt(hand->gameObject(), "Text", {0.5f, 0.5f}, {0, 0}, {150, 52}), "TAP NITRO!", 22,
          Color(0.1f, 0.08f, 0.02f, 1))
        ->outlineColor = Color::Clear();
    hand->gameObject()->SetActive(false);
    nitro->hand = hand->gameObject();
    effect->gameObject()->SetActive(false);
    nitroGo->AddComponent<KL_UIButtonSound>();
    auto* click = nitroGo->AddComponent<ui::Button>();
    // The button's visual response must act on the visible face; on the object's own image, at
    // alpha 0.01, it could not be seen.
    click->targetGraphic = faceImg;
    click->onClick.Subscribe([ref = engine::Ref<VehicleTouchControls>(controls)] {
        if (auto* c = ref.Get()) c->NOSClick();
    });
    controls->NOSButton = nitro;

    auto* bar = kit::PlaceAt(go, "NitroBar", {1, 0}, {-140, 250}, {16, 104});
    Fill(bar, Color(0, 0, 0, 0.5f), ui::Sprite::Rounded(8))->raycastTarget = false;
    // The fill is inset by 3 on each side of the 16 by 104 background, which leaves a strip of 10
    // by 98. It is a vertically Filled image, so the level is set by its fill amount and not by
    // resizing it.
    auto* fillRt = ui::CreateUIObject("Fill", bar->gameObject());
    fillRt->Stretch({3, 3}, {-3, -3});
    auto* fill = Fill(fillRt, Color(0.3f, 0.85f, 1, 1), ui::Sprite::Solid());
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Vertical;
    fill->raycastTarget = false;
    controls->NosFill = fill;

    // The key component gets the same horn and controls objects that the fingers use, so both ways
    // of input end at one state.
    auto* keys = go->AddComponent<RaceControlKeys>();
    keys->horn = horn;
    keys->controls = controls;

    using input::Input;
    // The lights are set up last because they need the finished buttons. The 0.1 threshold keeps a
    // stick slightly off centre from lighting anything: -0.05 lights neither arrow, -0.4 lights
    // the left one. Left and right read one axis, so input from it can never light both at once.
    LightWhileHeld(controls->leftButton.Get(), [] { return Input::GetAxisRaw("Horizontal") < -0.1f; });
    LightWhileHeld(controls->rightButton.Get(), [] { return Input::GetAxisRaw("Horizontal") > 0.1f; });
    LightWhileHeld(controls->gasButton.Get(), [] { return Input::GetAxisRaw("Throttle") > 0.1f; });
    LightWhileHeld(controls->brakeButton.Get(), [] { return Input::GetAxisRaw("Brake") > 0.1f; });
    LightWhileHeld(controls->handbrakeButton.Get(), [] { return Input::GetButton("Jump"); });
    // Passes the visible face and its blue idle colour; with the defaults, the light would work on
    // the near-invisible image and fall back to the grey of the other controls.
    LightWhileHeld(
        nitro, [] { return Input::GetButton("Nitro"); }, faceImg, nitroIdle);
    // The horn is wired by hand because its flag is called isPressing, which LightWhileHeld cannot
    // read. The idle and lit colours are not set here, so those ControlLight starts with apply.
    auto* hornLight = horn->gameObject()->AddComponent<ControlLight>();
    hornLight->face = horn->gameObject()->GetComponent<ui::Image>();
    hornLight->held = [ref = engine::Ref<KL_UIHorn>(horn)] { return ref && ref->isPressing; };
}

// One statistics row of the win view: its caption and value slide in from the left, after the
// row above; the coin amount counts up on the right.
struct Row {
    // The next row takes this as its predecessor, which is how the rows are chained.
    KL_UIButtonSlideAnimation* slide = nullptr;
    ui::Text* value = nullptr;
    // Stays null for a row built without coins, as the score row is.
    ui::Text* coins = nullptr;
};

// Builds one row at height y below the top of the card. The caption and the value share the "Stat"
// object, which carries the slide, so they move together while the row's background and the coin
// amount stay in place. The after argument is the slide that has to end before this one plays.
Row StatRow(GameObject* card, const std::string& name, const std::string& caption, float y, bool coins,
            KL_UIButtonSlideAnimation* after) {
    Row r;
    auto* rowRt = kit::PlaceAt(card, name, {0.5f, 1}, {0, y}, {680, 46});
    Fill(rowRt, Color(1, 1, 1, 0.05f), ui::Sprite::Rounded(10))->raycastTarget = false;
    auto* left = kit::PlaceAt(rowRt->gameObject(), "Stat", {0, 0.5f}, {230, 0}, {440, 46});
    Label(kit::PlaceAt(left->gameObject(), "Caption", {0, 0.5f}, {110, 0}, {210, 46}), caption, 26, kPale,
          ui::Text::Anchor::MiddleLeft, false);
    r.value = Label(kit::PlaceAt(left->gameObject(), "Value", {1, 0.5f}, {-110, 0}, {200, 46}), "0", 28,
                    Color::White(), ui::Text::Anchor::MiddleRight);
    r.slide = left->gameObject()->AddComponent<KL_UIButtonSlideAnimation>();
    r.slide->slideFrom = KL_UIButtonSlideAnimation::SlideFrom::Left;
    r.slide->playWhenThisEnds = after;
    if (coins) {
        auto* c = kit::PlaceAt(rowRt->gameObject(), "Coins", {1, 0.5f}, {-90, 0}, {160, 46});
        r.coins = Label(c, "0", 30, kGold, ui::Text::Anchor::MiddleRight);
        // The count animation sits on the same object as the coin text and is not returned; only
        // the total's animation is handed to the panel.
        c->gameObject()->AddComponent<KL_UICountAnimation>();
    }
    return r;
}

// Builds the loss view and the win view as two children of one panel object and hands the panel
// each part it has to fill or switch. Both views are left inactive while the panel object itself
// stays active, so the panel can bring up either one later.
void BuildResults(KL_GamePlayHandler& gph, GameObject& canvas) {
    auto* root = ui::CreateUIObject("Game Over Panel", &canvas);
    root->Stretch();
    GameObject* go = root->gameObject();
    auto* panel = go->AddComponent<KL_UIGameOverPanel>();
    // The click handlers outlive this function, so they capture Refs and test them before each
    // call instead of keeping the reference to gph or the raw panel pointer.
    engine::Ref<KL_GamePlayHandler> gphRef(&gph);
    engine::Ref<KL_UIGameOverPanel> panelRef(panel);
    auto menu = [gphRef] {
        if (auto* g = gphRef.Get()) g->MainMenu();
    };

    // ---- The loss view ----
    auto* lose = ui::CreateUIObject("Lose Content", go);
    lose->Stretch();
    // The dimming image covers the whole screen and takes the pointer, so the race controls
    // underneath get no presses while the view is open.
    Fill(lose, kDim, ui::Sprite::Solid());
    auto* loseCard = kit::PlaceAt(lose->gameObject(), "Card", {0.5f, 0.5f}, {0, 0}, {660, 430});
    Fill(loseCard, kPanel, ui::Sprite::Rounded(28))->outlineColor = Color(1, 1, 1, 0.15f);
    GameObject* lc = loseCard->gameObject();
    // The crash and time icons occupy the same spot, so just one may be active. The crash icon is
    // the initial one, matching the initial "YOU CRASHED!" text; a change of cause has to switch
    // both icons and the text.
    auto* crash = kit::PlaceAt(lc, "CrashIcon", {0.5f, 1}, {0, -70}, {84, 84});
    Fill(crash, kRed, ui::Sprite::Circle());
    Caption(crash->gameObject(), "!", 56);
    auto* time = kit::PlaceAt(lc, "TimeIcon", {0.5f, 1}, {0, -70}, {84, 84});
    Fill(time, kBlue, ui::Sprite::Circle());
    Caption(time->gameObject(), "0:00", 26);
    time->gameObject()->SetActive(false);
    panel->crashIcon = crash->gameObject();
    panel->timeIcon = time->gameObject();
    panel->LoseText =
        Label(kit::PlaceAt(lc, "LoseText", {0.5f, 1}, {0, -160}, {620, 80}), "YOU CRASHED!", 64, kRed);
    Label(kit::PlaceAt(lc, "Hint", {0.5f, 1}, {0, -212}, {620, 36}), "Watch a video to keep your run going",
          24, kPale, ui::Text::Anchor::MiddleCenter, false);
    // The empty text leaves room for two labels, one above and one below the middle of the button.
    auto* revive =
        MakeButton(lc, "ReviveButton", {0.5f, 0}, {0, 150}, {440, 84}, palette::kGreen, "", 34, [gphRef] {
            if (auto* g = gphRef.Get()) g->PlayerRevive();
        });
    Label(kit::PlaceAt(revive->gameObject(), "Text", {0.5f, 0.5f}, {0, 8}, {440, 50}), "REVIVE", 38);
    Label(kit::PlaceAt(revive->gameObject(), "Sub", {0.5f, 0.5f}, {0, -24}, {440, 26}), "watch a video", 20,
          Color(1, 1, 1, 0.85f), ui::Text::Anchor::MiddleCenter, false);
    auto* again = MakeButton(lc, "RestartButton", {0.5f, 0}, {-112, 58}, {210, 70}, palette::kOrange, "", 30,
                             [panelRef] {
                                 if (auto* p = panelRef.Get()) p->RestartOrBackToMenu();
                             });
    // The caption is made here and not by MakeButton because the panel needs the pointer to change
    // the wording. The button runs RestartOrBackToMenu, so what a click does is decided at that
    // moment by the panel.
    panel->playAgainText = Caption(again->gameObject(), "PLAY AGAIN", 28);
    MakeButton(lc, "MenuButton", {0.5f, 0}, {112, 58}, {210, 70}, Color(0.32f, 0.34f, 0.42f, 1), "MENU", 28,
               menu);
    lose->gameObject()->SetActive(false);
    panel->loseContent = lose->gameObject();

    // ---- The win view ----
    auto* win = ui::CreateUIObject("Win Content", go);
    win->Stretch();
    Fill(win, kDim, ui::Sprite::Solid());
    auto* winCard = kit::PlaceAt(win->gameObject(), "Card", {0.5f, 0.5f}, {0, 0}, {760, 640});
    Fill(winCard, kPanel, ui::Sprite::Rounded(28))->outlineColor = Color(1, 1, 1, 0.15f);
    GameObject* wc = winCard->gameObject();
    panel->winOrLoseText =
        Label(kit::PlaceAt(wc, "Title", {0.5f, 1}, {0, -50}, {700, 70}), "RACE COMPLETE!", 56, kGold);
    // The title starts the chain of slides. It has no predecessor, and the score row waits for it.
    auto* titleSlide = panel->winOrLoseText->gameObject()->AddComponent<KL_UIButtonSlideAnimation>();
    titleSlide->slideFrom = KL_UIButtonSlideAnimation::SlideFrom::Top;
    Label(kit::PlaceAt(wc, "Coins Header", {1, 1}, {-130, -100}, {200, 30}), "COINS", 22, kPale);

    // Each row names the slide of the row above, so they come in one after another: title, score,
    // distance, near misses, high speed, oncoming lane. A new row must be linked in here, and
    // those below moved down: the step is 52 for a height of 46, which leaves 6 between rows.
    Row score = StatRow(wc, "Score Row", "Score", -138, false, titleSlide);
    Row dist = StatRow(wc, "Distance Row", "Distance (km)", -190, true, score.slide);
    Row near = StatRow(wc, "Near Miss Row", "Near misses", -242, true, dist.slide);
    Row speed = StatRow(wc, "Overspeed Row", "High speed (s)", -294, true, near.slide);
    Row opp = StatRow(wc, "Opposite Row", "Oncoming lane (s)", -346, true, speed.slide);
    // The score has no coin text to hand over; the other four rows give the panel both a value and
    // an amount.
    panel->totalScore = score.value;
    panel->totalDistance = dist.value;
    panel->totalDistanceMoney = dist.coins;
    panel->totalNearMiss = near.value;
    panel->totalNearMissMoney = near.coins;
    panel->totalOverspeed = speed.value;
    panel->totalOverspeedMoney = speed.coins;
    panel->totalOppositeDirection = opp.value;
    panel->totalOppositeDirectionMoney = opp.coins;

    auto* totalRt = kit::PlaceAt(wc, "Total Row", {0.5f, 1}, {0, -408}, {680, 56});
    Fill(totalRt, Color(1, 0.84f, 0.2f, 0.14f), ui::Sprite::Rounded(12))->raycastTarget = false;
    Label(kit::PlaceAt(totalRt->gameObject(), "Caption", {0, 0.5f}, {120, 0}, {220, 56}), "TOTAL", 32,
          Color::White(), ui::Text::Anchor::MiddleLeft);
    auto* moneyRt = kit::PlaceAt(totalRt->gameObject(), "TotalMoney", {1, 0.5f}, {-120, 0}, {220, 56});
    panel->totalMoney = Label(moneyRt, "0", 40, kGold, ui::Text::Anchor::MiddleRight);
    // Kept in the panel, unlike the rows' count animations, so the panel can reach the total's
    // count directly.
    panel->moneyAnim = moneyRt->gameObject()->AddComponent<KL_UICountAnimation>();

    // The x2 and x3 buttons share one position and size and differ in the factor they pass to
    // ExtraReward. The x3 button starts hidden; if both were active, it would cover the x2 one, so
    // they have to be swapped and not added.
    auto* x2 = MakeButton(wc, "DoubleCoinsButton", {0.5f, 0}, {-160, 130}, {300, 76}, palette::kGreen, "", 30,
                          [panelRef] {
                              if (auto* p = panelRef.Get()) p->ExtraReward(2);
                          });
    Label(kit::PlaceAt(x2->gameObject(), "Text", {0.5f, 0.5f}, {0, 8}, {300, 44}), "x2 COINS", 32);
    Label(kit::PlaceAt(x2->gameObject(), "Sub", {0.5f, 0.5f}, {0, -22}, {300, 24}), "watch a video", 18,
          Color(1, 1, 1, 0.85f), ui::Text::Anchor::MiddleCenter, false);
    auto* x3 = MakeButton(wc, "TripleCoinsButton", {0.5f, 0}, {-160, 130}, {300, 76},
                          Color(0.6f, 0.3f, 0.9f, 1), "", 30, [panelRef] {
                              if (auto* p = panelRef.Get()) p->ExtraReward(3);
                          });
    Label(kit::PlaceAt(x3->gameObject(), "Text", {0.5f, 0.5f}, {0, 8}, {300, 44}), "x3 BONUS COINS", 30);
    Label(kit::PlaceAt(x3->gameObject(), "Sub", {0.5f, 0.5f}, {0, -22}, {300, 24}), "watch a video", 18,
          Color(1, 1, 1, 0.85f), ui::Text::Anchor::MiddleCenter, false);
    x3->gameObject()->SetActive(false);
    panel->rewardButton = x2->gameObject();
    panel->rewardBonusButton = x3->gameObject();
    auto* next = MakeButton(wc, "NextButton", {0.5f, 0}, {160, 130}, {300, 76}, palette::kOrange, "NEXT RACE",
                            32, [panelRef] {
                                if (auto* p = panelRef.Get()) p->RestartOrBackToMenu();
                            });
    // This slide is outside the chain of rows: it names no predecessor and is tied to the button
    // being enabled. The button therefore starts inactive, and activating it brings it in from
    // below.
    auto* nextSlide = next->gameObject()->AddComponent<KL_UIButtonSlideAnimation>();
    nextSlide->slideFrom = KL_UIButtonSlideAnimation::SlideFrom::Buttom;
    nextSlide->actWhenEnabled = true;
    next->gameObject()->SetActive(false);
    panel->nextButton = next->gameObject();
    MakeButton(wc, "MenuButton", {0.5f, 0}, {0, 45}, {240, 62}, Color(0.32f, 0.34f, 0.42f, 1), "MENU", 28,
               menu);
    win->gameObject()->SetActive(false);
    panel->winContent = win->gameObject();
}

// Over everything else: a race's end that could not be saved.
void BuildSaveFailedPopup(GameObject& canvas) {
    // The notice component sits on the stretched root, which stays active, and only the card is
    // switched off. On the card itself the component would be disabled along with it. The root
    // gets no face, so it does not block the screen below.
    auto* rt = kit::Stretched(&canvas, "Save Notice");
    auto* notice = rt->gameObject()->AddComponent<SaveFailureNotice>();
    auto* card = kit::PlaceAt(rt->gameObject(), "SaveFailedPopup", {0.5f, 1}, {0, -120}, {660, 120});
    kit::Fill(card->gameObject(), kPanel, ui::Sprite::Rounded(20))->outlineColor = kRed;
    auto* text = Label(kit::PlaceAt(card->gameObject(), "Description", {0.5f, 0.5f}, {0, 0}, {620, 100}), "",
                       26, kPale);
    // The message is filled in later and its length is not fixed, so it wraps within the 620 wide
    // box instead of running past the card.
    text->wrap = true;
    notice->message = text;
    notice->popup = card->gameObject();
    card->gameObject()->SetActive(false);
}

}  // namespace

// The order of the calls is the drawing order under the canvas: the results cover the controls,
// and the save notice covers both. Only the results need gph, for reviving and for the way back to
// the menu.
void BuildRaceControlsAndResults(KL_GamePlayHandler& gph, GameObject& canvas) {
    BuildControls(canvas);
    BuildResults(gph, canvas);
    BuildSaveFailedPopup(canvas);
}

}  // namespace content

// The main menu scene (build index 1): the showroom stage, the car strip, the menu's buttons and
// every panel the menu switches between.
#include <string>

#include "game/content/Content.hpp"
#include "game/content/MenuPanels.hpp"
#include "game/content/MenuParts.hpp"
#include "game/content/OptionsPause.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/menu/KL_UIKeyEnter.hpp"
#include "game/menu/KL_UIMobileDrag.hpp"
#include "game/menu/KL_UIOptionsManager.hpp"
#include "game/menu/KL_UI_Rotate_Object.hpp"
#include "game/menu/SaveFailureNotice.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "game/widgets/KL_UIInfoDisplayer.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content {
namespace anchor = kit::anchor;

namespace {

// The coins, above every panel.
void BuildCoins(GameObject* canvas, KL_MainMenuHandler& h) {
    // The corner radius of 33 is half the height of 66, which gives the box fully round ends.
    auto* box = kit::PlaceAt(canvas, "Coins", anchor::kTopRight, {-150, -52}, {250, 66});
    kit::Fill(box->gameObject(), Color(0, 0, 0, 0.55f), ui::Sprite::Rounded(33));
    auto* coin = kit::PlaceAt(box->gameObject(), "Coin", anchor::kLeft, {36, 0}, {44, 44});
    kit::Fill(coin->gameObject(), Color(1, 0.82f, 0.15f, 1), ui::Sprite::Circle());
    auto* count = kit::PlaceAt(box->gameObject(), "Coin Count", anchor::kCentre, {22, 0}, {180, 60});
    // The zero is only a starting text. The controller keeps the label so that it can write the
    // real amount.
    h.currency = MenuLabel(count->gameObject(), "0", 36);
}

// The race choice: the stored level, or endless once it is open.
GameObject* BuildModeSelection(GameObject* canvas, KL_MainMenuHandler& h,
                               const engine::Ref<KL_MainMenuHandler>& menu) {
    // Built active and returned to the scene builder, which stores it in the controller and hides
    // it.
    GameObject* panel = kit::Stretched(canvas, "Mode Selection")->gameObject();
    kit::Fill(panel, Color(0, 0, 0, 0.35f), ui::Sprite::Solid(), true);
    GameObject* frame = MenuFrame(panel, "Mode Frame", {780, 440}, "Choose a race");
    // The flag picks the race: false for the stored level, true for endless on the other button.
    // The call may lead to the underpowered panel instead of a race.
    auto* level =
        MenuButton(frame, "LevelRaceButton", "", {-190, -5}, {330, 240}, palette::kOrange,
                   On(menu, [](KL_MainMenuHandler& m) { m.TryStartRaceOrShowUnderpowered(false); }));
    level->gameObject()->AddComponent<KL_UIKeyEnter>();
    // The button's own caption is empty because it carries this label and a hint. The controller
    // keeps the label, as the level number in it is just a starting value.
    h.levelToPlayMission = kit::LabelAt(level->gameObject(), "Level Label", kCentre, {0, 30}, {310, 70},
                                        "Play Level 1", 40, Color::White(), kMenuText);
    kit::LabelAt(level->gameObject(), "Level Hint", kCentre, {0, -40}, {310, 40}, "Reach the finish in time",
                 22, palette::kPaleText, kMenuText);

    auto* endless =
        MenuButton(frame, "EndlessRaceButton", "", {190, -5}, {330, 240}, palette::kBlue,
                   On(menu, [](KL_MainMenuHandler& m) { m.TryStartRaceOrShowUnderpowered(true); }));
    h.textToUnlock = kit::LabelAt(endless->gameObject(), "Endless Label", kCentre, {0, 30}, {310, 70},
                                  "Endless Play", 40, Color::White(), kMenuText);
    // The cover has the button's full size, 330 by 240, and is added after the label, so it lies
    // over the whole button. The controller gets it as one object to switch on or off.
    auto* lock = kit::Place(endless->gameObject(), "Endless Lock", {0, 0}, {330, 240});
    kit::Fill(lock->gameObject(), Color(0, 0, 0, 0.6f), ui::Sprite::Rounded(18));
    // This is fixed text and does not decide anything. It has to be kept in step with the level at
    // which endless really opens.
    kit::LabelAt(lock->gameObject(), "Lock Text", kCentre, {0, -45}, {310, 40}, "Opens at level 8", 26,
                 palette::kPaleText, kMenuText);
    h.lockedItem = lock->gameObject();

    // The target panel is read from the controller at the click, not while building.
    MenuButton(frame, "ModeBackButton", "Back", {0, -175}, {220, 60}, palette::kGrey,
               On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.carSelectionMenu.Get()); }));
    return panel;
}

// The popups the controller and the garage show: not enough coins, a reward, information, and
// a save that failed.
void BuildInfoPopups(GameObject* canvas) {
    // The root stays active and carries the components, while the popups under it are hidden one
    // by one. Hiding the root instead would also switch off the components that are to show them.
    GameObject* root = kit::Stretched(canvas, "Info Popups")->gameObject();
    auto* info = root->AddComponent<KL_UIInfoDisplayer>();
    engine::Ref<KL_UIInfoDisplayer> self = info;
    // Makes one hidden popup and returns its frame. The description label goes out through the
    // last parameter, which is a field of the component that will write the message.
    auto popup = [&](const std::string& name, const std::string& title, Color accent,
                     engine::Ref<ui::Text>& desc) {
        GameObject* frame = MenuFrame(root, name, {660, 250}, title);
        auto* stripe = kit::PlaceAt(frame, "Stripe", anchor::kTop, {0, -84}, {300, 6});
        kit::Fill(stripe->gameObject(), accent, ui::Sprite::Rounded(3));
        auto* d = kit::LabelAt(frame, "Description", kCentre, {0, -20}, {600, 80}, "", 26, palette::kPaleText,
                               kMenuText);
        // The shared text look keeps labels on one line, so wrapping is turned on here for
        // messages longer than the 600 wide box.
        d->wrap = true;
        desc = d;
        frame->SetActive(false);
        return frame;
    };
    // Has to be assigned before the button below is made, since the button takes this frame as its
    // parent.
    info->notEnoughMoney =
        popup("NotEnoughMoneyPopup", "Not Enough Coins", palette::kRed, info->notEnoughMoneyDescText);
    MenuButton(info->notEnoughMoney.Get(), "InfoCloseButton", "OK", {0, -85}, {180, 56}, palette::kOrange,
               [self] {
                   if (auto* i = self.Get()) i->CloseInfo();
               });
    info->reward = popup("RewardPopup", "Reward!", palette::kGreen, info->rewardDescText);
    info->info = popup("InfoPopup", "Info", palette::kBlue, info->infoDescText);
    // A second component on the same root, with a popup of its own, so a save failure does not use
    // the fields of the information popups.
    auto* notice = root->AddComponent<SaveFailureNotice>();
    notice->popup = popup("SaveFailedPopup", "Not Saved", palette::kRed, notice->message);
}

// The best scores of the four kinds of race, on the garage panel, under its stat bars.
void BuildBestScores(GameObject* mods, KL_MainMenuHandler& h) {
    // The box is a child of the garage panel, so the scores appear and disappear with it.
    auto* box = kit::PlaceAt(mods, "Best Scores", anchor::kTopRight, {-150, -470}, {270, 134});
    kit::Fill(box->gameObject(), Color(0, 0, 0, 0.55f), ui::Sprite::Rounded(14));
    // Each row pairs a caption with the address of a label field in the controller, so the loop
    // can fill four separate fields. A new kind of race needs a row here and a larger grid and
    // count below.
    struct Cell {
        const char* caption;
        engine::Ref<ui::Text>* label;
    } cells[] = {{"ONE WAY", &h.bestScoreOneWay},
                 {"TWO WAY", &h.bestScoreTwoWay},
                 {"TIME ATTACK", &h.bestScoreTimeLeft},
                 {"BOMB", &h.bestScoreBomb}};
    for (int i = 0; i < 4; ++i) {
        // Two by two cells of 134 by 66 take 268 by 132, which just fits the box of 270 by 134.
        const Vector2 at = kit::GridCell(i, 2, 2, {134, 66});
        kit::LabelAt(box->gameObject(), "Best Caption", kCentre, at + Vector2(0, 19), {130, 20},
                     cells[i].caption, 15, palette::kOrange, kMenuText);
        *cells[i].label = kit::LabelAt(box->gameObject(), "Best Score", kCentre, at - Vector2(0, 9),
                                       {130, 40}, "BEST SCORE\n0", 15, Color::White(), kMenuText);
    }
}

// Covers the menu while the race loads.
void BuildLoadingScreen(GameObject* canvas, KL_MainMenuHandler& h) {
    GameObject* screen = kit::Stretched(canvas, "Loading Screen")->gameObject();
    // Fully opaque and catching clicks, so the menu can be neither seen nor used while a race
    // loads.
    kit::Fill(screen, Color(0.03f, 0.04f, 0.07f, 1), ui::Sprite::Solid(), true);
    kit::LabelAt(screen, "Loading Text", kCentre, {0, 70}, {500, 70}, "Loading...", 48, Color::White(),
                 kMenuText);
    auto* spinner = kit::Place(screen, "Spinner", {0, 170}, {70, 70});
    kit::Fill(spinner->gameObject(), palette::kOrange, ui::Sprite::Rounded(14));
    auto* spin = spinner->gameObject()->AddComponent<KL_UI_Rotate_Object>();
    spin->RotationSpeed = 180;
    spin->ClockwiseRotation = true;
    auto* bar = kit::Place(screen, "Loading Bar", {0, -10}, {640, 28});
    kit::Fill(bar->gameObject(), palette::kGrey, ui::Sprite::Rounded(14));
    auto* slider = kit::Bar(bar->gameObject(), "Fill", palette::kOrange, ui::Sprite::Rounded(14));
    // The slider serves as a progress display, so the player must not be able to drag it.
    slider->interactable = false;
    // The controller gets the screen and the bar, then the screen is hidden until a race starts to
    // load.
    h.loadingScreen = screen;
    h.loadingBar = slider;
    screen->SetActive(false);
}

// The order of the steps matters twice. Panels must exist before they are copied for the builders
// that fill them, and objects created later under the canvas are drawn over earlier ones.
void BuildMenuScene() {
    GameObject* spawn = BuildStage();
    BuildCamera();

    auto* canvasGo = engine::CreateGameObject("Menu Canvas");
    canvasGo->AddComponent<ui::RectTransform>();
    canvasGo->AddComponent<ui::Canvas>();
    canvasGo->AddComponent<KL_UICanvasUtils>();
    canvasGo->AddComponent<KL_QualitySettingsApplier>();

    // The controller's creation step runs once the whole scene is built, so it finds every panel.
    auto* controllerGo = engine::CreateGameObject("Main Menu");
    auto* h = controllerGo->AddComponent<KL_MainMenuHandler>();
    // The button actions keep this reference, which can be tested later. The plain pointer is used
    // only while the scene is being built.
    engine::Ref<KL_MainMenuHandler> menu = h;
    // Gives the controller the point returned by the stage. The loop after it lists the race
    // scenes by name and leaves out the tutorial, so that one is not among the races to choose
    // from.
    h->carSpawnLocation = spawn;
    for (const auto& scene : RaceScenes())
        if (scene.buildIndex != kTutorialSceneIndex) h->scenes.push_back(scene.name);

    // Behind everything: the drag surface that turns the showroom.
    auto* drag = kit::Stretched(canvasGo, "Showroom Drag")->gameObject();
    // Invisible, with an alpha of 0, but still there to catch the pointer. Being the first child
    // of the canvas, it gets only the drags that no panel or button above it takes.
    kit::Fill(drag, Color(0, 0, 0, 0), ui::Sprite::Solid(), true);
    drag->AddComponent<KL_UIMobileDrag>();

    h->carSelectionMenu = BuildCarSelection(canvasGo, *h, menu);
    h->modeSelectionMenu = BuildModeSelection(canvasGo, *h, menu);
    // Makes a full-screen panel that is already hidden, so filling it later does not show it.
    auto empty = [&](const std::string& name) {
        GameObject* p = kit::Stretched(canvasGo, name)->gameObject();
        p->SetActive(false);
        return p;
    };
    // The race scenes take turns and the level comes from progress, so these two stay empty.
    h->sceneSelectionMenu = empty("Scene Selection");
    h->missionSelectionMenu = empty("Mission Selection");
    h->modsSelectionMenu = empty("Mods Panel");
    h->dailyReward = empty("Daily Reward");
    h->carRentalMenu = empty("Car Rental");
    h->underPoweredMenu = empty("Underpowered");
    h->unlockPopup = empty("Unlock Popup");
    h->optionsMenu = BuildMenuOptions(
        *canvasGo, On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.carSelectionMenu.Get()); }));
    // Its builder leaves it active, so it is hidden here to keep it from covering car selection.
    h->modeSelectionMenu->SetActive(false);

    // This copies the panel references out of the controller as they are now, so every panel must
    // be assigned above this line. One assigned later would be null in the copy, and an offer
    // builder would then skip it silently.
    const MenuPanels panels{*h, canvasGo, menu};
    BuildMenuOfferPanels(panels);
    BuildMenuModsPanel(panels);
    // Comes after the garage has been filled, which puts the scores on top of its contents.
    BuildBestScores(h->modsSelectionMenu.Get(), *h);

    // The last three calls set the layers: coins over the panels, popups over the coins, and the
    // loading screen over everything.
    BuildCoins(canvasGo, *h);
    BuildInfoPopups(canvasGo);
    BuildLoadingScreen(canvasGo, *h);
}

}  // namespace

void RegisterMenuScene() {
    // Only hands over the function. The scene is built when the scene manager runs it, not during
    // registration.
    engine::SceneManager::Register(1, "Main Menu", BuildMenuScene);
}

}  // namespace content

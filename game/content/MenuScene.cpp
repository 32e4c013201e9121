// The main menu scene (build index 1): the showroom stage, the car strip, the menu's buttons and
// every panel the menu switches between.
#include <algorithm>
#include <string>
#include <vector>

#include "game/content/Content.hpp"
#include "game/content/MenuPanels.hpp"
#include "game/content/OptionsPause.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/Layers.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/menu/KL_MenuCarScroller.hpp"
#include "game/menu/KL_UIKeyEnter.hpp"
#include "game/menu/KL_UIMobileDrag.hpp"
#include "game/menu/KL_UIOptionsManager.hpp"
#include "game/menu/KL_UI_Rotate_Object.hpp"
#include "game/menu/SaveFailureNotice.hpp"
#include "game/offers/CarPicture.hpp"
#include "game/widgets/KL_ShowroomCamera.hpp"
#include "game/widgets/KL_UIButtonSound.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "game/widgets/KL_UIInfoDisplayer.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content {

ui::Text* MenuLabel(GameObject* go, const std::string& text, float size, Color color) {
    auto* label = kit::Label(go, text, size, color, true);
    label->shadowColor = Color(0, 0, 0, 0.5f);
    return label;
}

ui::Text* MenuCaption(GameObject* parent, const std::string& text, float size, Color color) {
    return MenuLabel(kit::Stretched(parent, "Text")->gameObject(), text, size, color);
}

ui::Button* MenuButton(GameObject* parent, const std::string& name, const std::string& caption,
                       Vector2 position, Vector2 size, Color color, std::function<void()> onClick) {
    auto* rect = kit::Place(parent, name, position, size);
    GameObject* go = rect->gameObject();
    kit::Fill(go, color, ui::Sprite::Rounded(std::min(size.y * 0.25f, 18.0f)), true);
    // The sound comes first: a click that closes its own panel still sounds.
    go->AddComponent<KL_UIButtonSound>();
    auto* button = go->AddComponent<ui::Button>();
    if (!caption.empty()) MenuCaption(go, caption, std::min(size.y * 0.42f, 34.0f));
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    return button;
}

GameObject* MenuFrame(GameObject* parent, const std::string& name, Vector2 size, const std::string& title) {
    auto* rect = kit::Place(parent, name, {0, 0}, size);
    GameObject* go = rect->gameObject();
    kit::Fill(go, kMenuPanelColor, ui::Sprite::Rounded(24), true);
    if (!title.empty()) {
        auto* head = kit::Place(go, "Title", {0.5f, 1}, {0.5f, 1}, {0, -45}, {size.x, 70});
        MenuLabel(head->gameObject(), title, 44);
    }
    return go;
}

namespace {

constexpr Color kStageNight{0.035f, 0.045f, 0.08f, 1};
constexpr Color kPurple{0.55f, 0.3f, 0.9f, 1};

render::MaterialPtr Lit(const std::string& name, Color c) {
    return std::make_shared<render::Material>(name, c);
}

render::MaterialPtr Glowing(const std::string& name, Color c, float strength) {
    auto m = std::make_shared<render::Material>(name, c);
    m->SetEmission(c, strength);
    return m;
}

GameObject* Piece(const std::string& name, Vector3 position, render::MeshPtr mesh,
                  render::MaterialPtr material, GameObject* parent = nullptr) {
    auto* go = engine::CreateGameObject(name, parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition(position);
    go->AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

// The showroom: a dark hall with a lit turntable in the middle, a ring of light pillars round it
// and a floor the shown car stands on. Returns the point the cars are placed at.
GameObject* BuildStage() {
    namespace m = render::meshes;
    render::RenderSettings::ApplyNight();
    render::RenderSettings::skyColor = kStageNight;
    render::RenderSettings::fogColor = kStageNight;
    render::RenderSettings::fogStartDistance = 18;
    render::RenderSettings::fogEndDistance = 60;
    render::RenderSettings::ambientLight = Color(0.32f, 0.34f, 0.42f, 1);

    auto* stage = engine::CreateGameObject("Showroom");
    auto* floor = Piece("Floor", Vector3(0), m::Plane(80, 80, Color::White()),
                        Lit("Floor", Color(0.1f, 0.11f, 0.15f, 1)), stage);
    floor->layer = kLayerRoad;
    auto* ground = floor->AddComponent<physics::BoxCollider>();
    ground->SetSize({80, 1, 80});
    ground->SetCenter({0, -0.5f, 0});

    Piece("Turntable Rim", Vector3(0, 0.06f, 0), m::Cylinder(3.9f, 0.12f, 1, 48),
          Glowing("Rim", kMenuOrange, 1.4f), stage);
    auto* table = Piece("Turntable", Vector3(0, 0.09f, 0), m::Cylinder(3.75f, 0.18f, 1, 48),
                        Lit("Turntable", Color(0.24f, 0.25f, 0.3f, 1)), stage);
    table->layer = kLayerRoad;
    auto* top = table->AddComponent<physics::BoxCollider>();
    top->SetSize({5.2f, 0.18f, 5.2f});

    // Pillars of light round the hall, so the orbit always has something behind the car.
    auto pillar = Lit("Pillar", Color(0.16f, 0.17f, 0.22f, 1));
    for (int i = 0; i < 12; ++i) {
        const float a = i * engine::kPi * 2 / 12;
        const Vector3 at(std::sin(a) * 15, 0, std::cos(a) * 15);
        auto* p = Piece("Pillar", at + Vector3(0, 3, 0), m::Box({1.2f, 6, 1.2f}), pillar, stage);
        // Two bands of light at eye height, where the camera sees them behind the car.
        for (float y : {-1.9f, -1.5f})
            Piece("Light Strip", Vector3(0, y, 0), m::Box({1.25f, 0.12f, 1.25f}),
                  Glowing("Strip", i % 2 ? kMenuBlue : kMenuOrange, 2.0f), p);
    }

    auto* sun = engine::CreateGameObject("Key Light", &stage->transform());
    sun->transform().SetEulerAngles(Vector3(55, -40, 0));
    auto* key = sun->AddComponent<render::Light>(render::LightType::Directional);
    key->intensity = 0.75f;
    key->color = Color(1, 0.96f, 0.92f, 1);
    auto* spot = engine::CreateGameObject("Top Light", &stage->transform());
    spot->transform().SetPosition(Vector3(0, 7, 0));
    spot->transform().SetEulerAngles(Vector3(90, 0, 0));
    auto* s = spot->AddComponent<render::Light>(render::LightType::Spot);
    s->intensity = 1.5f;
    s->range = 14;
    s->spotAngle = 70;
    const Color fill[2] = {kMenuOrange, kMenuBlue};
    for (int i = 0; i < 2; ++i) {
        auto* l = engine::CreateGameObject("Fill Light", &stage->transform());
        l->transform().SetPosition(Vector3(i ? 5.0f : -5.0f, 2.5f, i ? -3.0f : 3.0f));
        auto* pl = l->AddComponent<render::Light>(render::LightType::Point);
        pl->color = fill[i];
        pl->intensity = 1.3f;
        pl->range = 11;
    }

    auto* point = engine::CreateGameObject("Showroom Point");
    point->transform().SetPosition(Vector3(0, 0.3f, 0));
    return point;
}

// The camera circles a point a little below the car, which puts the car above the strip.
void BuildCamera() {
    auto* target = engine::CreateGameObject("Camera Target");
    target->transform().SetPosition(Vector3(0, 0.25f, 0));
    auto* cam = engine::CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<render::Camera>();
    c->fieldOfView = 40;
    c->farClipPlane = 300;
    c->clearFlags = render::ClearFlags::SolidColor;
    c->backgroundColor = kStageNight;
    cam->AddComponent<audio::AudioListener>();
    auto* orbit = cam->AddComponent<KL_ShowroomCamera>();
    orbit->target = target;
    orbit->orbitX = 145;  // the car's front three-quarter first
    orbit->orbitY = 12;
}

GameObject* FullScreen(GameObject* parent, const std::string& name) {
    auto* rect = ui::CreateUIObject(name, parent);
    rect->Stretch();
    return rect->gameObject();
}

ui::Text* SubText(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
                  Vector2 size, float fontSize, Color color = Color::White()) {
    auto* rect = kit::Place(parent, name, position, size);
    return MenuLabel(rect->gameObject(), text, fontSize, color);
}

// Wraps a controller call for a button: nothing happens once the controller is gone.
template <class F>
std::function<void()> On(const engine::Ref<KL_MainMenuHandler>& menu, F f) {
    return [menu, f] {
        if (auto* h = menu.Get()) f(*h);
    };
}

// Draws every showroom car once per run into its strip entry's picture, one picture a frame so the
// menu shows at once, and marks the entry of the car on show. Pictures drawn before (an earlier
// visit to the menu) are kept and shown straight away. Headless there are no pictures; the entries
// keep their places all the same.
class StripPictures : public engine::Component {
  public:
    engine::Ref<GameObject> container;

    void Update() override {
        auto* menu = KL_MainMenuHandler::Instance();
        auto* content = container.Get();
        if (!menu || !content) return;
        ShowPictures(*menu, *content);
        const auto& t = content->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (auto* img = t.GetChild(i)->gameObject()->GetComponent<ui::Image>())
                img->color = i == menu->carIndex ? kShownEntry : kEntry;
    }

  private:
    // Shows the kept pictures from the next entry on, and draws at most one new one.
    void ShowPictures(KL_MainMenuHandler& menu, GameObject& content) {
        const auto* catalogue = KL_PlayerCars::Instance();
        if (!catalogue) return;
        const int n = std::min({content.transform().childCount(), static_cast<int>(menu.createdCars.size()),
                                static_cast<int>(catalogue->cars.size())});
        bool drew = false;
        for (; next_ < n; ++next_) {
            const std::string name = offers::CarPictureName(catalogue->cars[next_].playerCar);
            if (!ui::HasPicture(name)) {
                if (drew) return;
                if (!offers::DrawCarPortrait(next_)) continue;
                drew = true;
            }
            if (auto* p = content.transform().GetChild(next_)->Find("Picture"))
                if (auto* img = p->gameObject()->GetComponent<ui::Image>()) {
                    img->sprite = ui::Sprite::File(name);
                    img->color = Color::White();
                }
        }
    }

    int next_ = 0;

  public:
    static constexpr Color kEntry{0.13f, 0.15f, 0.21f, 0.95f};
    static constexpr Color kShownEntry{0.85f, 0.5f, 0.06f, 1};
};

// The car strip: a masked, horizontally scrolling row with one button per catalogue car.
void BuildCarStrip(GameObject* panel, const engine::Ref<KL_MainMenuHandler>& menu) {
    auto* view = kit::Place(panel, "Car Strip", {0, 0}, {1, 0}, {0, 200}, {-40, 118});
    GameObject* viewGo = view->gameObject();
    kit::Fill(viewGo, Color(0, 0, 0, 0.45f), ui::Sprite::Rounded(16), true);
    viewGo->AddComponent<ui::RectMask>();
    auto* scroll = viewGo->AddComponent<ui::ScrollView>();
    scroll->vertical = false;
    scroll->movementType = ui::ScrollView::MovementType::Clamped;

    const auto* catalogue = KL_PlayerCars::Instance();
    const size_t count = catalogue ? catalogue->cars.size() : 0;
    constexpr float kStep = 180, kEntryW = 168, kEntryH = 100;
    const float width = std::max(1.0f, count * kStep + 12);
    auto* content = kit::Place(viewGo, "Car Container", {0, 0}, {width, kEntryH + 12});
    scroll->content = content;
    for (size_t i = 0; i < count; ++i) {
        const auto& car = catalogue->cars[i];
        const float x = -width / 2 + 6 + kStep * (static_cast<float>(i) + 0.5f);
        auto* entry =
            kit::Place(content->gameObject(), "CarSlot" + std::to_string(i), {x, 0}, {kEntryW, kEntryH});
        GameObject* e = entry->gameObject();
        kit::Fill(e, Color(0.13f, 0.15f, 0.21f, 0.95f), ui::Sprite::Rounded(12), true);
        e->AddComponent<KL_UIButtonSound>();
        auto* button = e->AddComponent<ui::Button>();
        auto* picture =
            kit::Place(e, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 9}, {kEntryW - 8, kEntryH - 28});
        kit::Fill(picture->gameObject(), Color::White(),
                  ui::Sprite::File(offers::CarPictureName(car.playerCar)));
        auto* name = kit::Place(e, "Name", {0.5f, 0}, {0.5f, 0}, {0, 14}, {kEntryW - 8, 24});
        MenuLabel(name->gameObject(), car.vehicleName, 18, kMenuPaleText);
        engine::Ref<GameObject> self = e;
        button->onClick.Subscribe([self] {
            if (auto* go = self.Get())
                if (auto* scroller = engine::FindObjectOfType<KL_MenuCarScroller>())
                    scroller->PositionToCurrent(go);
        });
    }
    auto* scroller = viewGo->AddComponent<KL_MenuCarScroller>();
    scroller->carContainer = content->gameObject();
    viewGo->AddComponent<StripPictures>()->container = content->gameObject();
    (void)menu;
}

// Car selection: the arrows, the car's name, the coins, the strip and the buttons under it.
GameObject* BuildCarSelection(GameObject* canvas, KL_MainMenuHandler& h,
                              const engine::Ref<KL_MainMenuHandler>& menu) {
    GameObject* panel = FullScreen(canvas, "Car Selection");

    auto* name = kit::Place(panel, "Vehicle Name", {0.5f, 1}, {0.5f, 1}, {0, -52}, {640, 64});
    h.vehicleNameText = MenuLabel(name->gameObject(), "", 46);

    BuildCarStrip(panel, menu);

    // A button placed against a corner or edge of the screen.
    auto bottom = [panel](const std::string& name, const std::string& caption, Vector2 anchor, Vector2 pos,
                          Vector2 size, Color color, std::function<void()> onClick = {}) {
        ui::Button* b = MenuButton(panel, name, caption, pos, size, color, std::move(onClick));
        b->GetComponent<ui::RectTransform>()->Set(anchor, anchor, pos, size);
        return b;
    };
    bottom("PreviousCarButton", "<", {0, 0.5f}, {70, 60}, {86, 120}, Color(0, 0, 0, 0.55f),
           On(menu, [](KL_MainMenuHandler& m) { m.NegativeCarIndex(); }));
    bottom("NextCarButton", ">", {1, 0.5f}, {-70, 60}, {86, 120}, Color(0, 0, 0, 0.55f),
           On(menu, [](KL_MainMenuHandler& m) { m.PositiveCarIndex(); }));
    // The one button under the strip that fits the car: race, buy, watch videos or when it opens.
    auto* race = bottom("RaceButton", "Race", {0.5f, 0}, {0, 72}, {360, 96}, kMenuOrange,
                        On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.modeSelectionMenu.Get()); }));
    race->gameObject()->AddComponent<KL_UIKeyEnter>();
    h.selectCarButton = race->gameObject();
    h.levelBtnText = race->GetComponentInChildren<ui::Text>(true);
    auto* buy = bottom("BuyCarButton", "", {0.5f, 0}, {0, 72}, {360, 96}, kMenuGreen,
                       On(menu, [](KL_MainMenuHandler& m) { m.BuyCar(); }));
    auto* coin = kit::Place(buy->gameObject(), "Coin", {0, 0.5f}, {0, 0.5f}, {52, 0}, {46, 46});
    kit::Fill(coin->gameObject(), Color(1, 0.82f, 0.15f, 1), ui::Sprite::Circle());
    auto* price = kit::Place(buy->gameObject(), "Price", {0.5f, 0.5f}, {0.5f, 0.5f}, {24, 0}, {260, 80});
    MenuLabel(price->gameObject(), "0", 40);
    h.buyCarButton = buy->gameObject();
    h.watchRVButton = bottom("WatchVideoButton", "WATCH 0/0", {0.5f, 0}, {0, 72}, {360, 96}, kPurple,
                             On(menu, [](KL_MainMenuHandler& m) { m.WatchRvForCar(); }))
                          ->gameObject();
    auto* unlock =
        bottom("UnlockInfoButton", "Unlocked at level 0", {0.5f, 0}, {0, 72}, {440, 96}, kMenuGrey);
    unlock->GetComponentInChildren<ui::Text>(true)->fontSize = 30;
    h.levelUnlockButton = unlock->gameObject();

    h.upgradeCarButton =
        bottom("GarageButton", "Garage", {1, 0}, {-150, 72}, {230, 84}, kMenuBlue,
               On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.modsSelectionMenu.Get()); }))
            ->gameObject();
    bottom("QuitButton", "Quit", {0, 0}, {120, 72}, {170, 84}, kMenuGrey,
           On(menu, [](KL_MainMenuHandler& m) { m.QuitGame(); }));
    bottom("OptionsButton", "Options", {0, 1}, {120, -52}, {200, 68}, kMenuGrey,
           On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.optionsMenu.Get()); }));

    // Shown while the garage works on the car; a car change always closes it.
    auto* mod = ui::CreateUIObject("Mod Car Panel", panel);
    mod->gameObject()->SetActive(false);
    h.modCarPanel = mod->gameObject();
    return panel;
}

// The coins, above every panel.
void BuildCoins(GameObject* canvas, KL_MainMenuHandler& h) {
    auto* box = kit::Place(canvas, "Coins", {1, 1}, {1, 1}, {-150, -52}, {250, 66});
    kit::Fill(box->gameObject(), Color(0, 0, 0, 0.55f), ui::Sprite::Rounded(33));
    auto* coin = kit::Place(box->gameObject(), "Coin", {0, 0.5f}, {0, 0.5f}, {36, 0}, {44, 44});
    kit::Fill(coin->gameObject(), Color(1, 0.82f, 0.15f, 1), ui::Sprite::Circle());
    auto* count = kit::Place(box->gameObject(), "Coin Count", {0.5f, 0.5f}, {0.5f, 0.5f}, {22, 0}, {180, 60});
    h.currency = MenuLabel(count->gameObject(), "0", 36);
}

// The race choice: the stored level, or endless once it is open.
GameObject* BuildModeSelection(GameObject* canvas, KL_MainMenuHandler& h,
                               const engine::Ref<KL_MainMenuHandler>& menu) {
    GameObject* panel = FullScreen(canvas, "Mode Selection");
    kit::Fill(panel, Color(0, 0, 0, 0.35f), ui::Sprite::Solid(), true);
    GameObject* frame = MenuFrame(panel, "Mode Frame", {780, 440}, "Choose a race");
    auto* level =
        MenuButton(frame, "LevelRaceButton", "", {-190, -5}, {330, 240}, kMenuOrange,
                   On(menu, [](KL_MainMenuHandler& m) { m.TryStartRaceOrShowUnderpowered(false); }));
    level->gameObject()->AddComponent<KL_UIKeyEnter>();
    h.levelToPlayMission =
        SubText(level->gameObject(), "Level Label", "Play Level 1", {0, 30}, {310, 70}, 40);
    SubText(level->gameObject(), "Level Hint", "Reach the finish in time", {0, -40}, {310, 40}, 22,
            kMenuPaleText);

    auto* endless =
        MenuButton(frame, "EndlessRaceButton", "", {190, -5}, {330, 240}, kMenuBlue,
                   On(menu, [](KL_MainMenuHandler& m) { m.TryStartRaceOrShowUnderpowered(true); }));
    h.textToUnlock = SubText(endless->gameObject(), "Endless Label", "Endless Play", {0, 30}, {310, 70}, 40);
    auto* lock = kit::Place(endless->gameObject(), "Endless Lock", {0, 0}, {330, 240});
    kit::Fill(lock->gameObject(), Color(0, 0, 0, 0.6f), ui::Sprite::Rounded(18));
    SubText(lock->gameObject(), "Lock Text", "Opens at level 8", {0, -45}, {310, 40}, 26, kMenuPaleText);
    h.lockedItem = lock->gameObject();

    MenuButton(frame, "ModeBackButton", "Back", {0, -175}, {220, 60}, kMenuGrey,
               On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.carSelectionMenu.Get()); }));
    return panel;
}

// The popups the controller and the garage show: not enough coins, a reward, information, and
// a save that failed.
void BuildInfoPopups(GameObject* canvas) {
    GameObject* root = FullScreen(canvas, "Info Popups");
    auto* info = root->AddComponent<KL_UIInfoDisplayer>();
    engine::Ref<KL_UIInfoDisplayer> self = info;
    auto popup = [&](const std::string& name, const std::string& title, Color accent,
                     engine::Ref<ui::Text>& desc) {
        GameObject* frame = MenuFrame(root, name, {660, 250}, title);
        auto* stripe = kit::Place(frame, "Stripe", {0.5f, 1}, {0.5f, 1}, {0, -84}, {300, 6});
        kit::Fill(stripe->gameObject(), accent, ui::Sprite::Rounded(3));
        auto* d = SubText(frame, "Description", "", {0, -20}, {600, 80}, 26, kMenuPaleText);
        d->wrap = true;
        desc = d;
        frame->SetActive(false);
        return frame;
    };
    info->notEnoughMoney =
        popup("NotEnoughMoneyPopup", "Not Enough Coins", kMenuRed, info->notEnoughMoneyDescText);
    MenuButton(info->notEnoughMoney.Get(), "InfoCloseButton", "OK", {0, -85}, {180, 56}, kMenuOrange, [self] {
        if (auto* i = self.Get()) i->CloseInfo();
    });
    info->reward = popup("RewardPopup", "Reward!", kMenuGreen, info->rewardDescText);
    info->info = popup("InfoPopup", "Info", kMenuBlue, info->infoDescText);
    auto* notice = root->AddComponent<SaveFailureNotice>();
    notice->popup = popup("SaveFailedPopup", "Not Saved", kMenuRed, notice->message);
}

// The best scores of the four kinds of race, on the garage panel, under its stat bars.
void BuildBestScores(GameObject* mods, KL_MainMenuHandler& h) {
    auto* box = kit::Place(mods, "Best Scores", {1, 1}, {1, 1}, {-150, -470}, {270, 134});
    kit::Fill(box->gameObject(), Color(0, 0, 0, 0.55f), ui::Sprite::Rounded(14));
    struct Cell {
        const char* caption;
        engine::Ref<ui::Text>* label;
    } cells[] = {{"ONE WAY", &h.bestScoreOneWay},
                 {"TWO WAY", &h.bestScoreTwoWay},
                 {"TIME ATTACK", &h.bestScoreTimeLeft},
                 {"BOMB", &h.bestScoreBomb}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 at(i % 2 ? 67.0f : -67.0f, i / 2 ? -33.0f : 33.0f);
        SubText(box->gameObject(), "Best Caption", cells[i].caption, at + Vector2(0, 19), {130, 20}, 15,
                kMenuOrange);
        *cells[i].label =
            SubText(box->gameObject(), "Best Score", "BEST SCORE\n0", at - Vector2(0, 9), {130, 40}, 15);
    }
}

// Covers the menu while the race loads.
void BuildLoadingScreen(GameObject* canvas, KL_MainMenuHandler& h) {
    GameObject* screen = FullScreen(canvas, "Loading Screen");
    kit::Fill(screen, Color(0.03f, 0.04f, 0.07f, 1), ui::Sprite::Solid(), true);
    SubText(screen, "Loading Text", "Loading...", {0, 70}, {500, 70}, 48);
    auto* spinner = kit::Place(screen, "Spinner", {0, 170}, {70, 70});
    kit::Fill(spinner->gameObject(), kMenuOrange, ui::Sprite::Rounded(14));
    auto* spin = spinner->gameObject()->AddComponent<KL_UI_Rotate_Object>();
    spin->RotationSpeed = 180;
    spin->ClockwiseRotation = true;
    auto* bar = kit::Place(screen, "Loading Bar", {0, -10}, {640, 28});
    kit::Fill(bar->gameObject(), kMenuGrey, ui::Sprite::Rounded(14));
    auto* fill = ui::CreateUIObject("Fill", bar->gameObject());
    fill->anchorMin = {0, 0};
    fill->anchorMax = {0, 1};
    fill->sizeDelta = {0, 0};
    kit::Fill(fill->gameObject(), kMenuOrange, ui::Sprite::Rounded(14));
    auto* slider = bar->gameObject()->AddComponent<ui::Slider>();
    slider->fillRect = fill;
    slider->interactable = false;
    h.loadingScreen = screen;
    h.loadingBar = slider;
    screen->SetActive(false);
}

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
    engine::Ref<KL_MainMenuHandler> menu = h;
    h->carSpawnLocation = spawn;
    for (const auto& scene : RaceScenes())
        if (scene.buildIndex != kTutorialSceneIndex) h->scenes.push_back(scene.name);

    // Behind everything: the drag surface that turns the showroom.
    auto* drag = FullScreen(canvasGo, "Showroom Drag");
    kit::Fill(drag, Color(0, 0, 0, 0), ui::Sprite::Solid(), true);
    drag->AddComponent<KL_UIMobileDrag>();

    h->carSelectionMenu = BuildCarSelection(canvasGo, *h, menu);
    h->modeSelectionMenu = BuildModeSelection(canvasGo, *h, menu);
    auto empty = [&](const std::string& name) {
        GameObject* p = FullScreen(canvasGo, name);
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
    h->modeSelectionMenu->SetActive(false);

    MenuPanels panels;
    panels.canvas = canvasGo;
    panels.controller = menu;
    panels.dailyReward = h->dailyReward;
    panels.carRentalMenu = h->carRentalMenu;
    panels.underPoweredMenu = h->underPoweredMenu;
    panels.unlockPopup = h->unlockPopup;
    panels.modsSelectionMenu = h->modsSelectionMenu;
    panels.carSelectionMenu = h->carSelectionMenu;
    BuildMenuOfferPanels(panels);
    BuildMenuModsPanel(panels);
    BuildBestScores(h->modsSelectionMenu.Get(), *h);

    BuildCoins(canvasGo, *h);
    BuildInfoPopups(canvasGo);
    BuildLoadingScreen(canvasGo, *h);
}

}  // namespace

void RegisterMenuScene() {
    engine::SceneManager::Register(1, "Main Menu", BuildMenuScene);
}

}  // namespace content

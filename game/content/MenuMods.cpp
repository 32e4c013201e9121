// The menu's garage panel: upgrades, paint, wheels, decals, neon, siren and spoiler for the car in
// the showroom, its four stat bars, and the showroom camera's controls.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/content/GarageParts.hpp"
#include "game/content/MenuPanels.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_Wheels.hpp"
#include "game/garage/GarageItemButton.hpp"
#include "game/garage/KL_ModHandler.hpp"
#include "game/garage/KL_UIModificationUpgrade.hpp"
#include "game/garage/KL_UIModificationWheel.hpp"
#include "game/garage/KL_UI_Color.hpp"
#include "game/garage/KL_UI_Neon.hpp"
#include "game/garage/KL_UI_SetDecal.hpp"
#include "game/garage/KL_UI_Siren.hpp"
#include "game/garage/KL_UI_Spoiler.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/widgets/KL_UIButtonSound.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UI.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content {
namespace anchor = kit::anchor;

namespace {

constexpr Color kTile{0.12f, 0.15f, 0.22f, 0.92f};
constexpr Color kDarkText{0.08f, 0.1f, 0.15f, 1};
constexpr float kTileW = 96, kTileH = 150, kTileGap = 6;

// The prices of the garage's items, in coins.
constexpr int kPaintPrice = 1000;
constexpr int kDecalPrice = 800;
constexpr int kNeonPrice = 2000;
constexpr int kSirenPrice = 3500;
constexpr int kSpoilerPrice = 2500;

struct Paint {
    const char* name;
    Color color;
};
const Paint kPaints[] = {{"Sunburst", {0.95f, 0.82f, 0.2f, 1}}, {"Red", {0.85f, 0.08f, 0.08f, 1}},
                         {"Blue", {0.1f, 0.3f, 0.9f, 1}},       {"Green", {0.1f, 0.65f, 0.25f, 1}},
                         {"Black", {0.05f, 0.05f, 0.06f, 1}},   {"White", {0.95f, 0.95f, 0.95f, 1}},
                         {"Orange", {1.0f, 0.45f, 0.05f, 1}},   {"Purple", {0.5f, 0.15f, 0.75f, 1}},
                         {"Silver", {0.62f, 0.64f, 0.68f, 1}}};
const Paint kNeons[] = {{"Red", {1, 0.08f, 0.1f, 1}},     {"Green", {0.1f, 1, 0.25f, 1}},
                        {"Blue", {0.15f, 0.35f, 1, 1}},   {"Yellow", {1, 0.9f, 0.1f, 1}},
                        {"Orange", {1, 0.45f, 0.05f, 1}}, {"White", {0.95f, 0.95f, 1, 1}}};
const char* const kWheelNames[] = {"Stock", "Sport", "Turbine", "Mesh", "Deep Dish", "Carbon"};

std::string NoBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

// One item of a class view: its object name (the buttons add "Button" and "BuyButton"), its
// caption, swatch and price, and the index the item button takes (-1 for the "none" item).
struct Item {
    std::string name;
    std::string caption;
    Color swatch;
    int price = 0;
    int index = -1;
    // Wheels and spoilers: the tile's picture, its name, how to build the part and where from to
    // look at it; empty for the others, which keep their swatch.
    std::string picture = {};
    std::function<void(GameObject&)> build = {};
    engine::Vector3 view = {};
};

// A class of the garage: its view, the item button each tile carries, the swatch's shape and the
// items in tile order.
struct ItemClass {
    std::string view;
    GarageItemButton* (*add)(GameObject& tile, const Item& item);
    ui::Sprite swatchSprite = ui::Sprite::Rounded(10);
    std::vector<Item> items;
};

// The "none" item of a class whose buttons are named `kind`: takes the part off, costs nothing.
Item NoneItem(const std::string& kind) {
    return {"No" + kind, "None", Color(0.2f, 0.2f, 0.22f, 1), 0, -1};
}

template <class B>
GarageItemButton* AddIndexed(GameObject& tile, const Item& item) {
    auto* b = tile.AddComponent<B>();
    b->index = item.index;
    return b;
}
GarageItemButton* AddPaint(GameObject& tile, const Item& item) {
    auto* b = tile.AddComponent<KL_UI_Color>();
    b->color = item.swatch;
    return b;
}
GarageItemButton* AddWheel(GameObject& tile, const Item& item) {
    auto* b = tile.AddComponent<KL_UIModificationWheel>();
    b->wheelIndex = item.index;
    return b;
}

// An item tile: the item control (applies a bought item), with a swatch and a caption, and at its
// foot the buy control with the price, shown while the item is not bought.
GarageItemButton* ItemTile(GameObject* row, int slot, const ItemClass& cls, const Item& item,
                           const audio::AudioClipPtr& sound) {
    const float x = kit::RowFromLeft(slot, kTileW, kTileGap);
    auto* tile = MenuButton(row, item.name + "Button", "", {0, 0}, {kTileW, kTileH}, kTile);
    tile->GetComponent<ui::RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {x, 0}, {kTileW, kTileH});
    GameObject* go = tile->gameObject();
    auto* sw = kit::PlaceAt(go, "Swatch", anchor::kTop, {0, -38}, {70, 56});
    kit::Fill(sw->gameObject(), item.swatch, cls.swatchSprite);
    kit::LabelAt(go, "Caption", {0.5f, 0.5f}, {0, -8}, {kTileW - 6, 30}, item.caption, 17, Color::White(),
                 kMenuText);
    GarageItemButton* b = cls.add(*go, item);
    b->price = item.price;
    b->purchaseSound = sound;
    auto* buy = MenuButton(go, item.name + "BuyButton", "", {0, 0}, {kTileW - 10, 42}, palette::kGreen);
    buy->GetComponent<ui::RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0, 27}, {kTileW - 10, 42});
    b->buyButton = buy->gameObject();
    b->priceText = MenuCaption(buy->gameObject(), std::to_string(item.price), 20);
    engine::Ref<GarageItemButton> self = b;
    tile->onClick.Subscribe([self] {
        if (auto* s = self.Get()) s->Upgrade();
    });
    buy->onClick.Subscribe([self] {
        if (auto* s = self.Get()) s->Buy();
    });
    return b;
}

// Draws the wheel and spoiler items' pictures once per run, when the garage first opens: each
// tile shows the part the garage fits. Headless there are no pictures and the swatches stay.
class ItemPictures : public engine::Component {
  public:
    struct Item {
        engine::Ref<ui::Image> swatch;
        std::string picture;
        std::function<void(GameObject&)> build;
        engine::Vector3 view;
    };
    std::vector<Item> items;

    void Start() override {
        if (!ui::UI::windowed()) return;
        std::vector<unsigned char> rgba;
        for (auto& item : items) {
            if (!ui::HasPicture(item.picture)) {
                // Built out of the showroom's sight and gone before the frame is drawn.
                GameObject* sample = engine::CreateGameObject("Item Picture");
                sample->transform().SetPosition(engine::Vector3(0, -500, 0));
                item.build(*sample);
                if (render::Graphics::RenderPicture(*sample, kW, kH, rgba, item.view, 24))
                    ui::RegisterPicture(item.picture, kW, kH, rgba);
                sample->SetActive(false);
                engine::Destroy(sample);
            }
            auto* img = item.swatch.Get();
            if (!img || !ui::HasPicture(item.picture)) continue;
            img->sprite = ui::Sprite::File(item.picture);
            img->color = Color::White();
        }
    }

    static constexpr int kW = 140, kH = 112;
};

// A spoiler on the tail of a plain car, for the spoiler items' pictures.
void BuildSpoilerSample(GameObject& root, int kind) {
    namespace m = render::meshes;
    const m::CarShape shape = m::CarShape::Sedan();
    const float deck = 0.9f;
    auto grey = std::make_shared<render::Material>("Sample Body", Color(0.42f, 0.44f, 0.48f, 1));
    GameObject* tail = engine::CreateGameObject("Tail", &root.transform());
    tail->transform().SetLocalPosition({0, shape.beltLine - deck * 0.3f, -shape.length * 0.5f + deck * 0.5f});
    tail->AddComponent<render::MeshRenderer>(m::Box({shape.width, deck * 0.6f, deck}), grey);
    Color paint(0.5f, 0.5f, 0.5f, 1);
    if (auto* props = KL_KorvelProperties::Instance()) paint = props->_defaultBodyColor;
    GameObject* wing = engine::CreateGameObject("Spoiler", &root.transform());
    wing->AddComponent<render::MeshRenderer>(SpoilerMesh(kind, shape),
                                             std::make_shared<render::Material>("Sample Paint", paint));
}

ui::Image* SwatchOf(engine::Component* tile) {
    engine::Transform* t = tile ? tile->gameObject()->transform().Find("Swatch") : nullptr;
    return t ? t->gameObject()->GetComponent<ui::Image>() : nullptr;
}

// A class view: the row of its item tiles along the bottom of the screen, at least one tile wide;
// the tiles with a picture hand it to `pictures`.
GameObject* ClassView(GameObject* panel, const ItemClass& cls, const audio::AudioClipPtr& sound,
                      ItemPictures& pictures) {
    const int slots = std::max(static_cast<int>(cls.items.size()), 1);
    const float w = static_cast<float>(slots) * (kTileW + kTileGap) - kTileGap;
    auto* rt = kit::PlaceAt(panel, cls.view, anchor::kBottom, {60, 100}, {w, kTileH});
    GameObject* view = rt->gameObject();
    view->SetActive(false);
    for (int i = 0; i < static_cast<int>(cls.items.size()); ++i) {
        const Item& item = cls.items[i];
        GarageItemButton* b = ItemTile(view, i, cls, item, sound);
        if (item.build) pictures.items.push_back({SwatchOf(b), item.picture, item.build, item.view});
    }
    return view;
}

// The garage's item classes after the upgrades, in the order of their buttons.
std::vector<ItemClass> ItemClasses() {
    const ui::Sprite tile = ui::Sprite::Rounded(10);
    ItemClass paint{"Paint Class", AddPaint, tile, {}};
    for (const Paint& p : kPaints)
        paint.items.push_back({std::string("Paint") + p.name, p.name, p.color, kPaintPrice});

    ItemClass wheels{"Wheels Class", AddWheel, ui::Sprite::Circle(), {}};
    if (auto* catalogue = KL_Wheels::Instance()) {
        for (int i = 0; i < static_cast<int>(catalogue->wheels.size()); ++i) {
            const std::string caption = i < static_cast<int>(std::size(kWheelNames))
                                            ? kWheelNames[i]
                                            : "Wheel " + std::to_string(i + 1);
            // The wheel's face, a little from the front.
            wheels.items.push_back({"Wheel" + NoBlanks(caption), caption, Color(0.12f, 0.12f, 0.13f, 1),
                                    catalogue->wheels[i].price, i, "picture:wheel:" + std::to_string(i),
                                    [model = catalogue->wheels[i].wheel](GameObject& root) {
                                        if (auto prefab = engine::Resources::LoadPrefab(model))
                                            engine::Instantiate(prefab, &root.transform());
                                    },
                                    engine::Vector3(-1, -0.12f, -0.35f)});
        }
    }

    const Color decalSwatch[] = {{0.95f, 0.95f, 0.93f, 1},
                                 {0.04f, 0.04f, 0.05f, 1},
                                 {1, 0.42f, 0.05f, 1},
                                 {0.1f, 0.9f, 1, 1},
                                 {0.95f, 0.75f, 0.2f, 1}};
    const char* const decalCaptions[] = {"White", "Carbon", "Flame", "Cyan", "Gold"};
    ItemClass decals{"Decals Class", AddIndexed<KL_UI_SetDecal>, tile, {NoneItem("Decal")}};
    for (int i = 0; i < static_cast<int>(std::size(kDecalDesigns)); ++i)
        decals.items.push_back(
            {"Decal" + NoBlanks(kDecalDesigns[i]), decalCaptions[i], decalSwatch[i], kDecalPrice, i});

    ItemClass neon{"Neon Class", AddIndexed<KL_UI_Neon>, tile, {NoneItem("Neon")}};
    for (int i = 0; i < static_cast<int>(std::size(kNeons)); ++i)
        neon.items.push_back(
            {std::string("Neon") + kNeons[i].name, kNeons[i].name, kNeons[i].color, kNeonPrice, i});

    const Color sirenSwatch[] = {{0.9f, 0.15f, 0.5f, 1}, {1, 0.6f, 0.05f, 1}};
    const char* const sirenCaptions[] = {"Police", "Amber"};
    ItemClass siren{"Siren Class", AddIndexed<KL_UI_Siren>, tile, {NoneItem("Siren")}};
    for (int i = 0; i < static_cast<int>(std::size(kSirens)); ++i)
        siren.items.push_back(
            {std::string("Siren") + sirenCaptions[i], sirenCaptions[i], sirenSwatch[i], kSirenPrice, i});

    const char* const spoilerCaptions[] = {"Lip", "Wing", "GT Wing"};
    ItemClass spoiler{"Spoiler Class", AddIndexed<KL_UI_Spoiler>, tile, {NoneItem("Spoiler")}};
    for (int i = 0; i < static_cast<int>(std::size(kSpoilers)); ++i)
        // The spoiler on a grey boot lid, seen from behind and above.
        spoiler.items.push_back(
            {"Spoiler" + NoBlanks(spoilerCaptions[i]), spoilerCaptions[i], Color(0.45f, 0.47f, 0.5f, 1),
             kSpoilerPrice, i, "picture:spoiler:" + std::to_string(i),
             [i](GameObject& root) { BuildSpoilerSample(root, i); }, engine::Vector3(0.55f, -0.5f, 1)});
    return {paint, wheels, decals, neon, siren, spoiler};
}

// A horizontal bar (a slider the player cannot move) with its name.
ui::Slider* StatBar(GameObject* parent, const std::string& name, const std::string& caption, float y) {
    kit::LabelAt(parent, name + " Label", {0, 1}, {60, y}, {110, 26}, caption, 18, palette::kPaleText,
                 kMenuText)
        ->alignment = ui::Text::Anchor::MiddleLeft;
    auto* bar = kit::PlaceAt(parent, name, anchor::kTopLeft, {120 + 60, y}, {120, 14});
    kit::Fill(bar->gameObject(), palette::kGrey, ui::Sprite::Rounded(7));
    auto* s = kit::Bar(bar->gameObject(), "Fill", palette::kOrange, ui::Sprite::Rounded(7));
    s->interactable = false;
    return s;
}

// A slider the player drags, with its caption.
ui::Slider* ControlSlider(GameObject* parent, const std::string& name, const std::string& caption, float y,
                          float minValue, float maxValue, float value) {
    kit::LabelAt(parent, name + " Label", {0, 1}, {115, y + 22}, {210, 24}, caption, 17, palette::kPaleText,
                 kMenuText)
        ->alignment = ui::Text::Anchor::MiddleLeft;
    auto* bar = kit::PlaceAt(parent, name, anchor::kTopLeft, {125, y}, {230, 18});
    kit::Fill(bar->gameObject(), palette::kGrey, ui::Sprite::Rounded(9), true);
    auto* s = kit::Bar(bar->gameObject(), "Fill", palette::kBlue, ui::Sprite::Rounded(9));
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->SetValueWithoutNotify(value);
    return s;
}

struct Classes {
    std::vector<engine::Ref<GameObject>> views;
    std::vector<engine::Ref<ui::Button>> buttons;
    std::vector<engine::Ref<ui::Image>> decalSlots;  // the slot buttons; the chosen one is lit
    void LightSlot(int i) {
        for (size_t k = 0; k < decalSlots.size(); ++k)
            if (auto* img = decalSlots[k].Get())
                img->color = static_cast<int>(k) == i ? palette::kOrange : palette::kBlue;
    }
};

// Opens the garage on its upgrades view, with no other view left open from the last visit.
class ModsPanelOpener : public engine::Component {
  public:
    std::shared_ptr<Classes> classes;
    engine::Ref<KL_ModHandler> handler;
    void OnEnable() override {
        auto* m = handler.Get();
        if (!m || !classes) return;
        for (auto& v : classes->views)
            if (auto* go = v.Get(); go && go != m->upgradesClass.Get()) go->SetActive(false);
        for (auto& b : classes->buttons)
            if (auto* img = b ? b->GetComponent<ui::Image>() : nullptr) img->color = m->orgButtonColor;
        m->ActivateUpgrade();
        // Decals go on the first slot until another is chosen.
        m->SetDecalIndex(0);
        classes->LightSlot(0);
    }
};

// The upgrades view: one tile per upgrade with its level and the button that buys the next one.
GameObject* BuildUpgrades(GameObject* panel, KL_ModHandler& h) {
    using UC = KL_UIModificationUpgrade::UpgradeClass;
    struct U {
        const char* name;
        const char* caption;
        UC cls;
        engine::Ref<ui::Text>* level;
    };
    const U kUpgrades[] = {{"Engine", "ENGINE", UC::Engine, &h.engineUpgradeLevel},
                           {"Handling", "HANDLING", UC::Handling, &h.handlingUpgradeLevel},
                           {"Brake", "BRAKES", UC::Brake, &h.brakeUpgradeLevel},
                           {"Nitro", "NITRO", UC::NOS, &h.nosUpgradeLevel},
                           {"Speed", "TOP SPEED", UC::Speed, &h.speedUpgradeLevel}};
    const float w = 170, gap = 10;
    auto* rt = kit::PlaceAt(panel, "Upgrades Class", anchor::kBottom, {60, 100}, {5 * w + 4 * gap, kTileH});
    GameObject* view = rt->gameObject();
    for (int i = 0; i < 5; ++i) {
        const U& u = kUpgrades[i];
        auto* tile = kit::PlaceAt(view, std::string(u.name) + " Upgrade", anchor::kLeft,
                                  {kit::RowFromLeft(i, w, gap), 0}, {w, kTileH});
        kit::Fill(tile->gameObject(), kTile, ui::Sprite::Rounded(14));
        kit::LabelAt(tile->gameObject(), "Title", {0.5f, 1}, {0, -20}, {w - 10, 30}, u.caption, 20,
                     Color::White(), kMenuText);
        kit::LabelAt(tile->gameObject(), "Level Caption", {0.5f, 1}, {-22, -55}, {70, 28}, "LEVEL", 16,
                     palette::kPaleText, kMenuText);
        *u.level = kit::LabelAt(tile->gameObject(), "Level", {0.5f, 1}, {30, -55}, {60, 30}, "0", 24,
                                palette::kOrange, kMenuText);
        auto* button = MenuButton(tile->gameObject(), std::string("Upgrade") + u.name + "Button", "", {0, 0},
                                  {w - 16, 56}, palette::kGreen);
        button->GetComponent<ui::RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0, 36}, {w - 16, 56});
        auto* coin = kit::PlaceAt(button->gameObject(), "Price Badge", anchor::kLeft, {24, 0}, {30, 30});
        auto* badge = kit::Fill(coin->gameObject(), Color(1, 0.82f, 0.15f, 1), ui::Sprite::Circle());
        auto* price = kit::LabelAt(button->gameObject(), "Price", {0.5f, 0.5f}, {14, 0}, {w - 50, 44}, "500",
                                   22, Color::White(), kMenuText);
        auto* up = button->gameObject()->AddComponent<KL_UIModificationUpgrade>();
        up->upgradeClass = u.cls;
        up->priceLabel = price;
        up->priceImage = badge;
        engine::Ref<KL_UIModificationUpgrade> self = up;
        button->onClick.Subscribe([self] {
            if (auto* s = self.Get()) s->Upgrade();
        });
    }
    return view;
}

}  // namespace

void BuildMenuModsPanel(const MenuPanels& panels) {
    GameObject* panel = panels.modsSelectionMenu.Get();
    if (!panel) return;
    auto* h = panel->AddComponent<KL_ModHandler>();
    auto* pictures = panel->AddComponent<ItemPictures>();
    // The bars spread this game's cars over their length: torques up to about 1600 N·m with
    // upgrades, brakes up to about 6300 N·m, top speeds from 150 to about 420 km/h.
    h->engineInterpolation = engine::AnimationCurve::Linear(0, 0, 0.65f, 1);
    h->brakeInterpolation = engine::AnimationCurve::Linear(0, 0, 0.11f, 1);
    h->speedInterpolation = engine::AnimationCurve::Linear(-0.1f, 0, 0.8f, 1);
    engine::Ref<KL_ModHandler> handler = h;
    const engine::Ref<KL_MainMenuHandler> menu = panels.controller;
    const audio::AudioClipPtr sound = audio::Clips::Get("coin");

    auto* back = MenuButton(panel, "ModsBackButton", "Back", {0, 0}, {180, 64}, palette::kGrey, [menu] {
        if (auto* m = menu.Get()) m->EnableMenu(m->carSelectionMenu.Get());
    });
    back->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {110, -52}, {180, 64});

    // ---- The class views ----
    auto classes = std::make_shared<Classes>();
    GameObject* upgrades = BuildUpgrades(panel, *h);
    h->upgradesClass = upgrades;
    classes->views.emplace_back(upgrades);

    for (const ItemClass& cls : ItemClasses()) {
        GameObject* view = ClassView(panel, cls, sound, *pictures);
        classes->views.emplace_back(view);
        if (cls.view != "Decals Class") continue;
        // Which slot of the body the next decal goes on; the chosen one is lit.
        const char* const slotCaptions[] = {"Stripes", "Sides", "Roundel"};
        for (int i = 0; i < static_cast<int>(std::size(kDecalSlots)); ++i) {
            auto* b = MenuButton(view, std::string("DecalSlot") + slotCaptions[i] + "Button", slotCaptions[i],
                                 {0, 0}, {140, 40}, palette::kBlue, [handler, classes, i] {
                                     if (auto* m = handler.Get()) m->SetDecalIndex(i);
                                     classes->LightSlot(i);
                                 });
            b->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {75 + i * 150.0f, 28}, {140, 40});
            classes->decalSlots.emplace_back(b->GetComponent<ui::Image>());
        }
    }

    // ---- The class buttons down the left side ----
    const char* const classNames[] = {"Upgrades", "Paint", "Wheels", "Decals", "Neon", "Siren", "Spoiler"};
    for (int i = 0; i < 7; ++i) {
        const int index = i;
        auto* b = MenuButton(panel, std::string("Mods") + classNames[i] + "Button", "", {0, 0}, {190, 54},
                             h->orgButtonColor, [handler, classes, index] {
                                 auto* m = handler.Get();
                                 if (!m) return;
                                 // The other views close here; the handler closes the upgrades
                                 // view and lights the upgrades button.
                                 for (auto& v : classes->views)
                                     if (auto* go = v.Get()) go->SetActive(false);
                                 for (auto& btn : classes->buttons)
                                     if (auto* img = btn ? btn->GetComponent<ui::Image>() : nullptr)
                                         img->color = m->orgButtonColor;
                                 m->ChooseClass(classes->views[index].Get());
                                 m->CheckButtonColors(classes->buttons[index].Get());
                             });
        b->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {110, -140 - 62.0f * i}, {190, 54});
        MenuCaption(b->gameObject(), classNames[i], 24, kDarkText);
        classes->buttons.emplace_back(b);
    }
    h->upgradeButton = classes->buttons[0];
    auto* opener = panel->AddComponent<ModsPanelOpener>();
    opener->classes = classes;
    opener->handler = handler;

    // ---- Stat bars and the camera, down the right side ----
    auto* side = kit::PlaceAt(panel, "Car Stats", anchor::kTopRight, {-150, -250}, {280, 300});
    kit::Fill(side->gameObject(), palette::kPanel, ui::Sprite::Rounded(16));
    GameObject* stats = side->gameObject();
    h->engine = StatBar(stats, "EngineBar", "ENGINE", -30);
    h->brake = StatBar(stats, "BrakeBar", "BRAKES", -62);
    h->speed = StatBar(stats, "SpeedBar", "SPEED", -94);
    h->handling = StatBar(stats, "HandlingBar", "HANDLING", -126);

    auto* rotate = kit::PlaceAt(stats, "AutoRotateToggle", anchor::kTopLeft, {140, -170}, {250, 40});
    kit::Fill(rotate->gameObject(), palette::kGrey, ui::Sprite::Rounded(10), true);
    auto* check = kit::PlaceAt(rotate->gameObject(), "Check", anchor::kLeft, {22, 0}, {24, 24});
    auto* mark = kit::Fill(check->gameObject(), palette::kGreen, ui::Sprite::Rounded(5));
    kit::LabelAt(rotate->gameObject(), "Caption", {0.5f, 0.5f}, {20, 0}, {200, 30}, "Turn the car", 18,
                 Color::White(), kMenuText);
    rotate->gameObject()->AddComponent<KL_UIButtonSound>();
    auto* toggle = rotate->gameObject()->AddComponent<ui::Toggle>();
    toggle->graphic = mark;
    toggle->SetIsOnWithoutNotify(true);
    toggle->onValueChanged.Subscribe([handler](bool on) {
        if (auto* m = handler.Get()) m->ToggleAutoRotation(on);
    });
    ControlSlider(stats, "CameraHorizontalSlider", "Look around", -222, 0, 360, 0)
        ->onValueChanged.Subscribe([handler](float v) {
            if (auto* m = handler.Get()) m->SetHorizontal(v);
        });
    ControlSlider(stats, "CameraVerticalSlider", "Look from above", -270, 5, 35, 15)
        ->onValueChanged.Subscribe([handler](float v) {
            if (auto* m = handler.Get()) m->SetVertical(v);
        });
}

}  // namespace content

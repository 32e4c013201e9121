// Car selection on the main menu: the car strip with its pictures, the arrows, and the buttons
// under the strip.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "game/content/MenuParts.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/menu/KL_MenuCarScroller.hpp"
#include "game/menu/KL_UIKeyEnter.hpp"
#include "game/menu/StripPictures.hpp"
#include "game/offers/CarPicture.hpp"
#include "game/widgets/KL_UIButtonSound.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content {
namespace anchor = kit::anchor;

namespace {

// The watch-video button alone uses this colour; the other buttons here take theirs from the
// palette or use a translucent black.
constexpr Color kPurple{0.55f, 0.3f, 0.9f, 1};

// The car strip: a masked, horizontally scrolling row with one button per catalogue car.
void BuildCarStrip(GameObject* panel, const engine::Ref<KL_MainMenuHandler>& menu) {
    // Everything is built under this rect: it clips the row, scrolls it sideways and carries the
    // components that work on the slots. Clamped movement stops the row at its ends instead of
    // letting it be dragged past them.
    auto* view = kit::Place(panel, "Car Strip", {0, 0}, {1, 0}, {0, 200}, {-40, 118});
    GameObject* viewGo = view->gameObject();
    kit::Fill(viewGo, Color(0, 0, 0, 0.45f), ui::Sprite::Rounded(16), true);
    viewGo->AddComponent<ui::RectMask>();
    auto* scroll = viewGo->AddComponent<ui::ScrollView>();
    scroll->vertical = false;
    scroll->movementType = ui::ScrollView::MovementType::Clamped;

    // With no catalogue the count is 0, so the loop below is skipped and the strip stays empty.
    const auto* catalogue = KL_PlayerCars::Instance();
    const size_t count = catalogue ? catalogue->cars.size() : 0;
    constexpr float kStep = 180, kEntryW = 168, kEntryH = 100;
    // A step of 180 for a slot of 168 leaves gaps of 12, and the extra 12 gives both ends the same
    // margin: 5 cars need 5 * 180 + 12 = 912, which is 840 of slots, 48 of gaps and 24 of margins.
    const float width = std::max(1.0f, count * kStep + 12);
    auto* content = kit::Place(viewGo, "Car Container", {0, 0}, {width, kEntryH + 12});
    scroll->content = content;
    for (size_t i = 0; i < count; ++i) {
        const auto& car = catalogue->cars[i];
        // Slots follow catalogue order and their names count from 0, so the first car is CarSlot0.
        const float x = kit::RowCentred(static_cast<int>(i), static_cast<int>(count), kStep);
        auto* entry =
            kit::Place(content->gameObject(), "CarSlot" + std::to_string(i), {x, 0}, {kEntryW, kEntryH});
        GameObject* e = entry->gameObject();
        kit::Fill(e, Color(0.13f, 0.15f, 0.21f, 0.95f), ui::Sprite::Rounded(12), true);
        e->AddComponent<KL_UIButtonSound>();
        auto* button = e->AddComponent<ui::Button>();
        // Lifted by 9 and 28 shorter than the slot, so that the foot is left for the name.
        auto* picture = kit::PlaceAt(e, "Picture", anchor::kCentre, {0, 9}, {kEntryW - 8, kEntryH - 28});
        kit::Fill(picture->gameObject(), Color::White(),
                  ui::Sprite::File(offers::CarPictureName(car.playerCar)));
        auto* name = kit::PlaceAt(e, "Name", anchor::kBottom, {0, 14}, {kEntryW - 8, 24});
        MenuLabel(name->gameObject(), car.vehicleName, 18, palette::kPaleText);
        // The click handler holds a reference it can test rather than a raw pointer, so a click
        // does nothing once the slot is gone.
        engine::Ref<GameObject> self = e;
        button->onClick.Subscribe([self] {
            // The scroller is looked up at click time because it is added only after this loop.
            if (auto* go = self.Get())
                if (auto* scroller = engine::FindObjectOfType<KL_MenuCarScroller>())
                    scroller->PositionToCurrent(go);
        });
    }
    // Added once all the slots exist; the scroller and StripPictures both work on the same
    // container, whose children are the car slots and nothing else.
    auto* scroller = viewGo->AddComponent<KL_MenuCarScroller>();
    scroller->carContainer = content->gameObject();
    viewGo->AddComponent<StripPictures>()->container = content->gameObject();
    (void)menu;
}

}  // namespace

// Builds the panel and stores in h the labels and buttons it will need later. Clicks reach the
// handler through menu instead of h, and the caller receives the panel itself as the result.
GameObject* BuildCarSelection(GameObject* canvas, KL_MainMenuHandler& h,
                              const engine::Ref<KL_MainMenuHandler>& menu) {
    GameObject* panel = kit::Stretched(canvas, "Car Selection")->gameObject();

    auto* name = kit::PlaceAt(panel, "Vehicle Name", anchor::kTop, {0, -52}, {640, 64});
    h.vehicleNameText = MenuLabel(name->gameObject(), "", 46);

    BuildCarStrip(panel, menu);

    // A button placed against a corner or edge of the screen.
    auto bottom = [panel](const std::string& name, const std::string& caption, Vector2 anchor, Vector2 pos,
                          Vector2 size, Color color, std::function<void()> onClick = {}) {
        // An empty onClick is passed on as it is, and MenuButton then subscribes nothing.
        ui::Button* b = MenuButton(panel, name, caption, pos, size, color, std::move(onClick));
        // MenuButton places from the centre, so the rect is set again from the wanted anchor.
        // Offsets must point inwards: the right arrow uses -70 from the right edge, the left arrow
        // 70 from the left.
        b->GetComponent<ui::RectTransform>()->Set(anchor, anchor, pos, size);
        return b;
    };
    bottom("PreviousCarButton", "<", {0, 0.5f}, {70, 60}, {86, 120}, Color(0, 0, 0, 0.55f),
           On(menu, [](KL_MainMenuHandler& m) { m.NegativeCarIndex(); }));
    bottom("NextCarButton", ">", {1, 0.5f}, {-70, 60}, {86, 120}, Color(0, 0, 0, 0.55f),
           On(menu, [](KL_MainMenuHandler& m) { m.PositiveCarIndex(); }));
    // The one button under the strip that fits the car: race, buy, watch videos or when it opens.
    auto* race = bottom("RaceButton", "Race", {0.5f, 0}, {0, 72}, {360, 96}, palette::kOrange,
                        On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.modeSelectionMenu.Get()); }));
    race->gameObject()->AddComponent<KL_UIKeyEnter>();
    h.selectCarButton = race->gameObject();
    // This finds the text child that MenuButton makes only for a non-empty caption, so the "Race"
    // caption must not be left blank. Passing true includes inactive children in the search.
    h.levelBtnText = race->GetComponentInChildren<ui::Text>(true);
    // The empty caption keeps MenuButton from adding its own text, which would lie over the coin
    // and the price made below.
    auto* buy = bottom("BuyCarButton", "", {0.5f, 0}, {0, 72}, {360, 96}, palette::kGreen,
                       On(menu, [](KL_MainMenuHandler& m) { m.BuyCar(); }));
    auto* coin = kit::PlaceAt(buy->gameObject(), "Coin", anchor::kLeft, {52, 0}, {46, 46});
    kit::Fill(coin->gameObject(), Color(1, 0.82f, 0.15f, 1), ui::Sprite::Circle());
    auto* price = kit::PlaceAt(buy->gameObject(), "Price", anchor::kCentre, {24, 0}, {260, 80});
    MenuLabel(price->gameObject(), "0", 40);
    h.buyCarButton = buy->gameObject();
    // Race, buy, watch and unlock share the same anchor and offset, so they cover one another
    // unless a single one is active; h holds all four for that choice.
    h.watchRVButton = bottom("WatchVideoButton", "WATCH 0/0", {0.5f, 0}, {0, 72}, {360, 96}, kPurple,
                             On(menu, [](KL_MainMenuHandler& m) { m.WatchRvForCar(); }))
                          ->gameObject();
    auto* unlock =
        bottom("UnlockInfoButton", "Unlocked at level 0", {0.5f, 0}, {0, 72}, {440, 96}, palette::kGrey);
    // MenuButton would give a caption of 34 at this height; 30 and the wider button make room for
    // the longer sentence.
    unlock->GetComponentInChildren<ui::Text>(true)->fontSize = 30;
    h.levelUnlockButton = unlock->gameObject();

    // The target menu is read from the handler at the click, so it may be assigned after this
    // panel is built.
    h.upgradeCarButton =
        bottom("GarageButton", "Garage", {1, 0}, {-150, 72}, {230, 84}, palette::kBlue,
               On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.modsSelectionMenu.Get()); }))
            ->gameObject();
    bottom("QuitButton", "Quit", {0, 0}, {120, 72}, {170, 84}, palette::kGrey,
           On(menu, [](KL_MainMenuHandler& m) { m.QuitGame(); }));
    bottom("OptionsButton", "Options", {0, 1}, {120, -52}, {200, 68}, palette::kGrey,
           On(menu, [](KL_MainMenuHandler& m) { m.EnableMenu(m.optionsMenu.Get()); }));

    // Shown while the garage works on the car; a car change always closes it.
    auto* mod = ui::CreateUIObject("Mod Car Panel", panel);
    // Starts hidden, and h.modCarPanel is the reference through which it is shown.
    mod->gameObject()->SetActive(false);
    h.modCarPanel = mod->gameObject();
    return panel;
}

}  // namespace content

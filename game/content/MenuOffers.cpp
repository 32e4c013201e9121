// The menu's offer panels: daily reward, car rental, underpowered car and the unlock popup. Each
// panel object gets its offer component here, so the menu controller finds it on the panel.
#include <string>

#include "game/content/MenuPanels.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/offers/CarPicture.hpp"
#include "game/offers/KL_UICarRental.hpp"
#include "game/offers/KL_UIDaily.hpp"
#include "game/offers/KL_UIUnderpowered.hpp"
#include "game/offers/KL_UIUnlocked.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;

namespace content {
namespace {

// Builds the contents of four menu panels that the menu scene has already created empty. Each
// builder asks OfferFrame for a shade and a frame, and stops there if its panel is missing.
// Otherwise it adds the offer component to the panel object, draws the contents inside the frame,
// and stores in the component the pieces it must change later. Buttons reach the component or the
// controller through references tested at the click, since clicks come long after building. The
// way out of each panel is the action made by BackToCarSelection.
constexpr Color kTileColor{0.2f, 0.24f, 0.34f, 1};
constexpr Color kShade{0.02f, 0.03f, 0.06f, 0.72f};
constexpr Color kGold{1.0f, 0.82f, 0.2f, 1};
constexpr Color kNitroBlue{0.25f, 0.7f, 1.0f, 1};

// Back to car selection, the panel every offer returns to; without a menu the panel just closes.
std::function<void()> BackToCarSelection(const MenuPanels& panels, const Ref<GameObject>& panel) {
    // The captures are copies, because the panels argument is a local of the scene builder and is
    // gone by the time a button is clicked.
    return [menu = panels.controller, target = panels.carSelectionMenu, panel] {
        // Tested at each click rather than while building, so a controller that has gone away
        // since then leads to the plain close below.
        if (menu)
            menu->EnableMenu(target.Get());
        else if (panel)
            panel->SetActive(false);
    };
}

const KL_PlayerCars::Cars* CatalogueCar(int index) {
    // Gives null for a missing catalogue as well as for a negative or too large index, so callers
    // need just one test. The size is cast to int to keep the comparison signed. The result points
    // into the catalogue's own list, so use it at once and do not keep it.
    auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->cars.size())) return nullptr;
    return &catalogue->cars[index];
}

// A side view of a car: the picture is the body, with a cabin, windows and wheels drawn over it.
ui::Image* CarSideView(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    // The parts take their places and sizes as fractions of the given size, so one drawing serves
    // every panel. At 260 by 117 the cabin is 130 wide and about 70 high, and each wheel is about
    // 82 across.
    auto* rect = kit::Place(parent, name, position, size);
    GameObject* go = rect->gameObject();
    auto* picture = kit::Fill(go, palette::kGrey, ui::Sprite::Rounded(14));
    kit::Fill(kit::Place(go, "Cabin", {-size.x * 0.04f, size.y * 0.55f}, {size.x * 0.5f, size.y * 0.6f})
                  ->gameObject(),
              Color(0, 0, 0, 0.25f), ui::Sprite::Rounded(12));
    // The window has the cabin's centre but is smaller (0.42 against 0.5 of the width, 0.4 against
    // 0.6 of the height), so a rim of the cabin stays visible. It has to be added after the cabin
    // to lie on top of it.
    kit::Fill(kit::Place(go, "Window", {-size.x * 0.04f, size.y * 0.55f}, {size.x * 0.42f, size.y * 0.4f})
                  ->gameObject(),
              Color(0.6f, 0.8f, 0.95f, 0.9f), ui::Sprite::Rounded(8));
    // Both wheel dimensions come from the height, which keeps the wheels round whatever the width
    // of the picture.
    for (float x : {-0.3f, 0.3f})
        kit::Fill(kit::Place(go, "Wheel", {size.x * x, -size.y * 0.45f}, {size.y * 0.7f, size.y * 0.7f})
                      ->gameObject(),
                  Color(0.05f, 0.05f, 0.06f, 1), ui::Sprite::Circle());
    // Only the body image is handed back. The rental and daily panels pass it on to
    // PaintCarPicture, while the unlock popup ignores it.
    return picture;
}

// An offer panel's start: a shade over the menu that catches every click, and the framed box
// with its title. Null when the menu has no such panel.
GameObject* OfferFrame(const Ref<GameObject>& panel, const std::string& name, Vector2 size,
                       const std::string& title) {
    // The builders rely on this null: they return on it before adding a component, so a menu may
    // leave out a panel.
    if (!panel) return nullptr;
    // The shade is put on the panel object itself and the frame under it, so switching the panel
    // off hides both together.
    kit::Fill(panel.Get(), kShade, ui::Sprite::Solid(), true);
    return MenuFrame(panel.Get(), name, size, title);
}

// The rent offer: the offered car, a ring that empties in five seconds, and the video button.
void BuildCarRental(const MenuPanels& panels) {
    GameObject* frame = OfferFrame(panels.carRentalMenu, "Rent Frame", {820, 540}, "RENT A CAR");
    if (!frame) return;
    // A frame that is not null proves the panel reference is set, so the pointer can be used
    // without another test.
    GameObject* panel = panels.carRentalMenu.Get();
    auto* rental = panel->AddComponent<KL_UICarRental>();

    // The number of races is read from the component's constant, so the promise on screen changes
    // with it.
    kit::LabelAt(frame, "Rent Offer Text", kCentre, {0, 150}, {700, 40},
                 "Drive it for " + std::to_string(KL_UICarRental::RENT_RACES) + " races: watch one video!",
                 26, palette::kPaleText, kMenuWrapped);
    if (auto* catalogue = KL_PlayerCars::Instance()) {
        // Without a catalogue this loop is skipped: the component's lists get no entries, but the
        // countdown and the buttons are still built.
        for (int i = 0; i < static_cast<int>(catalogue->cars.size()); ++i) {
            const auto& car = catalogue->cars[i];
            if (!car.canBeRented) continue;
            // Every rentable car is laid out at the same spot, so no more than one of them may be
            // visible at a time.
            auto* show = kit::Place(frame, "Rent Car " + car.playerCar, {-80, 10}, {420, 220});
            GameObject* go = show->gameObject();
            offers::PaintCarPicture(*CarSideView(go, "Car Picture", {0, 30}, {260, 117}), car);
            kit::LabelAt(go, "Car Name", kCentre, {0, -70}, {420, 50}, car.vehicleName, 36, Color::White(),
                         kMenuWrapped);
            // Hidden at the start, because the cars would otherwise lie on top of each other. The
            // component has to switch on the one it offers.
            go->SetActive(false);
            // The two lists run in parallel and must grow together. If the catalogue entries 0, 3
            // and 5 can be rented, carIndecies holds 0, 3, 5 and cars holds their displays at
            // positions 0, 1, 2, so a position in one list is not a catalogue index.
            rental->carIndecies.push_back(i);
            rental->cars.push_back(go);
        }
    }

    // The countdown: a full ring that empties clockwise from the top, the whole seconds inside.
    auto* ring = kit::Place(frame, "Timer", {250, 20}, {150, 150});
    kit::Fill(ring->gameObject(), Color(1, 1, 1, 0.12f), ui::Sprite::Circle());
    auto* fill = kit::Fill(kit::Place(ring->gameObject(), "Timer Ring", {0, 0}, {150, 150})->gameObject(),
                           palette::kOrange, ui::Sprite::Circle());
    // The radial settings below apply to a filled image, so the type has to be changed along with
    // them for the ring to be able to empty.
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Radial360;
    fill->fillOrigin = 2;
    fill->fillClockwise = true;
    // A smaller disc in the panel colour turns the full disc into a ring, (150 - 112) / 2 = 19
    // wide. It must come after the orange disc to cover its middle and before the text, which it
    // would otherwise hide.
    kit::Fill(kit::Place(ring->gameObject(), "Timer Hole", {0, 0}, {112, 112})->gameObject(), palette::kPanel,
              ui::Sprite::Circle());
    rental->timerImg = fill;
    rental->timerText =
        MenuLabel(kit::Place(ring->gameObject(), "Timer Text", {0, 0}, {100, 100})->gameObject(),
                  std::to_string(KL_UICarRental::OFFER_TIME), 56);

    // The click only calls Claim(). Unlike the daily reward's button it does not leave the panel,
    // so what follows is up to the component.
    MenuButton(frame, "RentClaimButton", "WATCH VIDEO", {110, -195}, {340, 80}, palette::kGreen,
               [ref = Ref<KL_UICarRental>(rental)] {
                   if (ref) ref->Claim();
               });
    // Declining goes straight back to car selection without telling the rental component.
    MenuButton(frame, "RentCloseButton", "NO THANKS", {-240, -195}, {240, 80}, palette::kGrey,
               BackToCarSelection(panels, panel));
}

// The five-day reward: a start tile and one tile per day, claimed, on offer or locked. Narrow
// enough to leave a margin round it in a 4:3 window.
void BuildDailyReward(const MenuPanels& panels) {
    GameObject* frame = OfferFrame(panels.dailyReward, "Daily Frame", {1020, 560}, "DAILY REWARD");
    if (!frame) return;
    GameObject* panel = panels.dailyReward.Get();
    auto* daily = panel->AddComponent<KL_UIDaily>();
    // No tile gets this sprite here. It is left with the component, and its corners of 30 against
    // 12 set it apart from the ordinary tile face.
    daily->currentSprite = ui::Sprite::Rounded(30);
    daily->currentSprite.name = "Tile On Offer";
    kit::LabelAt(frame, "Daily Text", kCentre, {0, 170}, {940, 40},
                 "Come back every day: day " + std::to_string(KL_UIDaily::LAST_DAY) + " gives a car!", 26,
                 palette::kPaleText, kMenuWrapped);

    // With five days there are six tiles, 6 * 150 + 5 * 14 = 970 wide, which leaves 25 on each
    // side of the 1020 frame. Another day or a wider tile would not fit.
    const float width = 150, gap = 14;
    // The loop includes LAST_DAY, and day 0 is the start tile, hence LAST_DAY + 1 places in the
    // row.
    for (int day = 0; day <= KL_UIDaily::LAST_DAY; ++day) {
        const float x = kit::RowCentred(day, KL_UIDaily::LAST_DAY + 1, width + gap);
        auto* rect = kit::Place(frame, day == 0 ? "Daily Start" : "Daily Day " + std::to_string(day), {x, 0},
                                {width, 250});
        GameObject* tile = rect->gameObject();
        auto* face = kit::Fill(tile, kTileColor, ui::Sprite::Rounded(12));
        face->sprite.name = "Tile";
        if (day == 0) {
            kit::LabelAt(tile, "Day", kCentre, {0, 80}, {width, 40}, "START", 28, Color::White(),
                         kMenuWrapped);
        } else {
            kit::LabelAt(tile, "Day", kCentre, {0, 90}, {width, 40}, "DAY " + std::to_string(day), 28,
                         Color::White(), kMenuWrapped);
        }
        // Coins take precedence: the car is drawn on the last day only if that day pays no coins.
        // Any other day without coins shows just its heading.
        if (const int coins = KL_UIDaily::CoinsOfDay(day); coins > 0) {
            kit::Fill(kit::Place(tile, "Coin", {0, 10}, {70, 70})->gameObject(), kGold, ui::Sprite::Circle());
            kit::LabelAt(tile, "Coins", kCentre, {0, -50}, {width, 40}, std::to_string(coins), 30, kGold,
                         kMenuWrapped);
        } else if (day == KL_UIDaily::LAST_DAY) {
            // A missing catalogue or an index outside it leaves the last tile without a picture or
            // a name.
            if (const auto* car = CatalogueCar(KL_UIDaily::DAY_CAR)) {
                offers::PaintCarPicture(*CarSideView(tile, "Car Picture", {0, 20}, {130, 58}), *car);
                kit::LabelAt(tile, "Car Name", kCentre, {0, -50}, {width - 10, 60}, car->vehicleName, 22,
                             kGold, kMenuWrapped);
            }
        }
        // Over the tile: claimed days get a tick, days still to come a lock; the scene shows every
        // tile locked until the panel opens.
        auto* container = kit::Place(tile, "Container Claim", {0, 0}, {width, 250});
        kit::Fill(container->gameObject(), kShade, ui::Sprite::Rounded(12));
        auto* lock = kit::Place(container->gameObject(), "Icon Lock", {0, -100}, {width, 40});
        MenuLabel(lock->gameObject(), "LOCKED", 24, palette::kPaleText);
        auto* claimed = kit::Place(container->gameObject(), "Icon Claimed", {0, -100}, {width, 40});
        MenuLabel(claimed->gameObject(), "CLAIMED", 24, palette::kGreen);
        // Both marks share one place, so just one may be active. This matches the locked state
        // that the tiles start in.
        claimed->gameObject()->SetActive(false);
        // Each pass adds exactly one tile, so the position in items is the day number, with the
        // start tile at 0.
        daily->items.push_back(tile);
    }

    auto close = BackToCarSelection(panels, panel);
    MenuButton(frame, "DailyClaimButton", "CLAIM", {0, -210}, {320, 80}, palette::kGreen,
               [ref = Ref<KL_UIDaily>(daily), close] {
                   // The claim is made before the panel is left. Closing does not depend on the
                   // component, so the button leads out of the panel even if the reference is
                   // empty.
                   if (ref) ref->claim();
                   close();
               });
    MenuButton(frame, "DailyCloseButton", "LATER", {370, -210}, {200, 70}, palette::kGrey, close);
}

// What a reached level unlocked: a car, two nitro charges or the endless mode.
void BuildUnlockPopup(const MenuPanels& panels) {
    GameObject* frame = OfferFrame(panels.unlockPopup, "Unlock Frame", {820, 540}, "UNLOCKED!");
    if (!frame) return;
    GameObject* panel = panels.unlockPopup.Get();
    auto* popup = panel->AddComponent<KL_UIUnlocked>();
    // This text and the description below start empty. The component gets both labels so that they
    // can be filled in for each unlock.
    popup->UnlockName = kit::LabelAt(frame, "Unlock Name", kCentre, {0, 150}, {760, 60}, "", 40,
                                     palette::kOrange, kMenuWrapped);

    // The car, nitro and endless groups have the same place and size, so they are alternatives and
    // only one should be shown at a time.
    auto* carGroup = kit::Place(frame, "Car Unlock", {0, 20}, {600, 180});
    CarSideView(carGroup->gameObject(), "car", {0, 10}, {380, 171});
    popup->CarUnlock = carGroup->gameObject();

    auto* nitroGroup = kit::Place(frame, "Nitro Unlock", {0, 20}, {600, 180});
    for (float x : {-70.0f, 70.0f}) {
        auto* bottle = kit::Place(nitroGroup->gameObject(), "NOS", {x, 0}, {90, 160});
        kit::Fill(bottle->gameObject(), kNitroBlue, ui::Sprite::Rounded(30));
        MenuCaption(bottle->gameObject(), "NOS", 28);
    }
    popup->NitroUnlock = nitroGroup->gameObject();

    auto* endlessGroup = kit::Place(frame, "Endless Unlock", {0, 20}, {600, 180});
    kit::Fill(kit::Place(endlessGroup->gameObject(), "Road", {0, 0}, {520, 110})->gameObject(),
              Color(0.16f, 0.17f, 0.2f, 1), ui::Sprite::Rounded(10));
    MenuLabel(kit::Place(endlessGroup->gameObject(), "Endless", {0, 0}, {520, 110})->gameObject(), "ENDLESS",
              52, kGold);
    popup->EndlessUnlock = endlessGroup->gameObject();
    // All three are switched off once built, so the popup shows no picture until one group is
    // chosen through the component.
    for (GameObject* group : {carGroup->gameObject(), nitroGroup->gameObject(), endlessGroup->gameObject()})
        group->SetActive(false);

    popup->PriceDescription = kit::LabelAt(frame, "Unlock Description", kCentre, {0, -110}, {760, 50}, "", 28,
                                           palette::kPaleText, kMenuWrapped);
    MenuButton(frame, "UnlockContinueButton", "CONTINUE", {0, -195}, {320, 80}, palette::kGreen,
               BackToCarSelection(panels, panel));
}

// A car too weak for the level: three helps for a video, each starting the race.
void BuildUnderpowered(const MenuPanels& panels) {
    GameObject* frame =
        OfferFrame(panels.underPoweredMenu, "Underpowered Frame", {1020, 560}, "CAR TOO WEAK");
    if (!frame) return;
    GameObject* panel = panels.underPoweredMenu.Get();
    auto* offers = panel->AddComponent<KL_UIUnderpowered>();
    kit::LabelAt(frame, "Underpowered Text", kCentre, {0, 160}, {940, 70},
                 "This car is not strong enough for this level. Watch a video for some help:", 26,
                 palette::kPaleText, kMenuWrapped);

    struct Offer {
        const char* name;
        const char* title;
        const char* detail;
        Color color;
        // A pointer to a member function lets one loop wire all the buttons. A new action must
        // therefore take no arguments and return nothing.
        void (KL_UIUnderpowered::*action)();
    };
    const Offer list[] = {
        {"UnderpoweredExtraTimeButton", "+30 SEC", "more time for the race", palette::kBlue,
         &KL_UIUnderpowered::ExtraTime},
        {"UnderpoweredNitroButton", "2 NOS", "two nitro charges", kNitroBlue, &KL_UIUnderpowered::AddNOS},
        {"UnderpoweredRentButton", "FASTER CAR", "one race in a stronger car", palette::kOrange,
         &KL_UIUnderpowered::RentCar},
    };
    // The count here and in RowCentred has to match the rows of the list. Three buttons 290 wide,
    // set 315 apart, take 2 * 315 + 290 = 920 of the 1020 frame.
    for (int i = 0; i < 3; ++i) {
        const Offer& o = list[i];
        // The caption is left empty because the button gets three labels of its own below. The
        // action is copied into the closure, since the list is a local that is gone before the
        // first click.
        auto* button = MenuButton(frame, o.name, "", {kit::RowCentred(i, 3, 315), 0}, {290, 220}, o.color,
                                  [ref = Ref<KL_UIUnderpowered>(offers), action = o.action] {
                                      if (auto* self = ref.Get()) (self->*action)();
                                  });
        GameObject* go = button->gameObject();
        kit::LabelAt(go, "Title", kCentre, {0, 50}, {270, 60}, o.title, 40, Color::White(), kMenuWrapped);
        kit::LabelAt(go, "Detail", kCentre, {0, -10}, {270, 50}, o.detail, 22, Color::White(), kMenuWrapped);
        kit::LabelAt(go, "Video", kCentre, {0, -75}, {270, 40}, "WATCH VIDEO", 22, Color(1, 1, 1, 0.85f),
                     kMenuWrapped);
    }
    MenuButton(frame, "UnderpoweredCloseButton", "BACK", {0, -205}, {240, 70}, palette::kGrey,
               BackToCarSelection(panels, panel));
}

}  // namespace

// Call this after the panels have been created and copied into the argument. The four builders
// work on separate panels, so their order does not matter.
void BuildMenuOfferPanels(const MenuPanels& panels) {
    BuildDailyReward(panels);
    BuildCarRental(panels);
    BuildUnderpowered(panels);
    BuildUnlockPopup(panels);
}

}  // namespace content

/*
 * Decides whether the current level's popup is due and, when it opens, records the level and shows
 * the matching unlock. IsEligableToShow only reads the stored number; OnEnable writes it, which
 * makes later checks for that level answer false. The switch works on level indices from 0, while
 * the stored value and levelsToShow hold numbers from 1, so case 4 is level number 5.
 */
#include "game/offers/KL_UIUnlocked.hpp"

#include <algorithm>
#include <string>

#include "game/data/KL_API.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/offers/CarPicture.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

using prefs::PlayerPrefs;

namespace {
const std::string kHandled(KL_UIUnlocked::UNLOCK_LEVEL_HANDLED);
constexpr int kLastAnnouncedLevel = 8;

void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}
void Show(const engine::Ref<engine::GameObject>& group, bool on) {
    if (group) group->SetActive(on);
}
}  // namespace

bool KL_UIUnlocked::IsEligableToShow() {
    const long long n = static_cast<long long>(KL_LevelDef::GetCurrentLevelIndex()) + 1;
    if (n > kLastAnnouncedLevel) return false;
    // One stored number covers those below it: with 5 stored, 3 and 5 are refused and 6 still
    // passes.
    if (PlayerPrefs::GetInt(kHandled, 0) >= n) return false;
    return std::find(levelsToShow.begin(), levelsToShow.end(), n) != levelsToShow.end();
}

void KL_UIUnlocked::OnEnable() {
    const int level = KL_LevelDef::GetCurrentLevelIndex();
    // All groups are hidden first, so a popup reopened at another level does not keep the earlier
    // unlock on screen.
    Show(CarUnlock, false);
    Show(EndlessUnlock, false);
    Show(NitroUnlock, false);
    // Gifts go out only the first time this level's popup opens; showing it again repeats the
    // picture and the words, nothing more.
    // The popup's level and its gift are saved together, or neither is.
    prefs::Transaction save;
    // Must be read before the next line stores the level; afterwards the comparison would be false
    // every time and the nitro gift would never be paid.
    const bool firstTime = PlayerPrefs::GetInt(kHandled, 0) < static_cast<long long>(level) + 1;
    PlayerPrefs::SetInt(kHandled, level + 1);
    switch (level) {
        case 0:
            ShowCar(0);
            break;
        case 2:
            ShowCar(1);
            break;
        case 4:
            SetText(UnlockName, "2 NOS");
            Show(NitroUnlock, true);
            SetText(PriceDescription, nitroUnlockText);
            if (firstTime) KL_API::AddNOS(2);
            break;
        case 5:
            ShowCar(2);
            break;
        case 7:
            // Endless races open from this level on; the menu checks the level itself.
            SetText(UnlockName, "Endless Game mode");
            Show(EndlessUnlock, true);
            SetText(PriceDescription, modeUnlockText);
            break;
        default:
            break;
    }
}

// With an index past the catalogue's end nothing is shown or picked, yet the level stays handled
// because OnEnable stored it beforehand.
void KL_UIUnlocked::ShowCar(int k) {
    auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || k >= static_cast<int>(catalogue->cars.size())) return;
    const auto& car = catalogue->cars[k];
    SetText(UnlockName, car.vehicleName);
    Show(CarUnlock, true);
    if (CarUnlock)
        if (engine::Transform* child = CarUnlock->transform().Find("car"))
            if (auto* picture = child->gameObject()->GetComponent<ui::Image>())
                offers::PaintCarPicture(*picture, car);
    SetText(PriceDescription, carUnlockText);
    if (auto* menu = MenuLink::Get()) {
        menu->PickCar(k);
        menu->SpawnCar();
    }
}

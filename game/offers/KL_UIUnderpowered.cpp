#include "game/offers/KL_UIUnderpowered.hpp"

#include <algorithm>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

using prefs::PlayerPrefs;

namespace {
const std::string kSelectedCar(KL_Consts::SELECTED_CAR);

// Each offer grants its reward and starts the race.
void Watch(KL_UIUnderpowered* panel, bool (*grant)(KL_MainMenuHandler&)) {
    auto* ads = KL_AdHandler::Instance();
    if (!ads) return;
    ads->WatchReward(reward_answer::For(panel, [grant](KL_UIUnderpowered&, bool isReward) {
        if (!isReward) return;
        auto* menu = KL_MainMenuHandler::Instance();
        if (menu && grant(*menu)) menu->StartRace(false);
    }));
}

bool GrantExtraTime(KL_MainMenuHandler&) {
    KL_API::AddExtraTime();
    return true;
}

bool GrantNos(KL_MainMenuHandler&) {
    KL_API::AddNOS(2);
    return true;
}

// One drive of the first stronger car after the selected one that the player does not own; with
// none, the last car of the catalogue, whatever it is.
bool GrantRent(KL_MainMenuHandler& menu) {
    auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || catalogue->cars.empty()) return false;
    const int count = static_cast<int>(catalogue->cars.size());
    const long long levelNumber = static_cast<long long>(KL_LevelDef::GetCurrentLevelIndex()) + 1;
    // A stored index below 0 is not a car: the search then starts at the first one.
    const long long first = std::max<long long>(PlayerPrefs::GetInt(kSelectedCar, 0), -1) + 1;
    int chosen = count - 1;
    for (long long i = first; i < count; ++i) {
        if (catalogue->cars[i].maxTargetLevel > levelNumber && !KL_API::OwnedVehicle(i)) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    KL_API::RentVehicle(chosen, 1);
    menu.carIndex = chosen;
    PlayerPrefs::SetInt(kSelectedCar, chosen);
    return true;
}
}  // namespace

void KL_UIUnderpowered::ExtraTime() {
    Watch(this, GrantExtraTime);
}

void KL_UIUnderpowered::AddNOS() {
    Watch(this, GrantNos);
}

void KL_UIUnderpowered::RentCar() {
    Watch(this, GrantRent);
}

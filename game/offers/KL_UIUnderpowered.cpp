#include "game/offers/KL_UIUnderpowered.hpp"

#include <algorithm>

#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

using prefs::PlayerPrefs;

namespace {
const std::string kSelectedCar(KL_Consts::SELECTED_CAR);

// A video's answer counts only while this panel and its menu visit are still there; a late
// answer after the menu scene has gone starts nothing.
KL_AdHandler::RewardResult MakeResult(KL_UIUnderpowered* panel, bool (*grant)(KL_MainMenuHandler&)) {
    const int scene = engine::SceneManager::loadCount();
    return [ref = engine::Ref<KL_UIUnderpowered>(panel), scene, grant](bool isReward) {
        if (!isReward || !ref || engine::SceneManager::loadCount() != scene) return;
        auto* menu = KL_MainMenuHandler::Instance();
        if (!menu) return;
        if (grant(*menu)) menu->StartRace(false);
    };
}

void Watch(const KL_AdHandler::RewardResult& result) {
    if (auto* ads = KL_AdHandler::Instance()) ads->WatchReward(result);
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
    if (!extraTimeResult_) extraTimeResult_ = MakeResult(this, GrantExtraTime);
    Watch(extraTimeResult_);
}

void KL_UIUnderpowered::AddNOS() {
    if (!nosResult_) nosResult_ = MakeResult(this, GrantNos);
    Watch(nosResult_);
}

void KL_UIUnderpowered::RentCar() {
    if (!rentResult_) rentResult_ = MakeResult(this, GrantRent);
    Watch(rentResult_);
}

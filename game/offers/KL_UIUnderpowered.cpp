#include "game/offers/KL_UIUnderpowered.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

using prefs::PlayerPrefs;

namespace {
const std::string kSelectedCar(KL_Consts::SELECTED_CAR);

// Each offer stores its reward (even when the answer comes after the menu has gone), then, while
// the panel that asked is still there, starts the race. A grant returns the car to race in (-1:
// the shown one), or nothing when it could not give anything.
using Grant = std::optional<int> (*)();

void Watch(KL_UIUnderpowered* panel, Grant grant) {
    auto* ads = KL_AdHandler::Instance();
    if (!ads) return;
    auto granted = std::make_shared<std::optional<int>>();
    ads->WatchReward(reward_answer::Grant(
        panel, [grant, granted] { *granted = grant(); },
        [granted](KL_UIUnderpowered&) {
            auto* menu = MenuLink::Get();
            if (!menu || !*granted) return;
            if (**granted >= 0) menu->PickCar(**granted);
            menu->StartRace(false);
        }));
}

std::optional<int> GrantExtraTime() {
    KL_API::AddExtraTime();
    return -1;
}

std::optional<int> GrantNos() {
    KL_API::AddNOS(2);
    return -1;
}

// One drive of the first stronger car after the selected one that the player does not own; with
// none, the last car of the catalogue, whatever it is.
std::optional<int> GrantRent() {
    auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || catalogue->cars.empty()) return std::nullopt;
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
    PlayerPrefs::SetInt(kSelectedCar, chosen);
    return chosen;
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

#include "game/offers/KL_UICarRental.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace {
// The catalogue record of a car index, or null for an index the catalogue does not have.
const KL_PlayerCars::Cars* CarAt(int index) {
    auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->cars.size())) return nullptr;
    return &catalogue->cars[index];
}

bool FreeToRent(int index) {
    return !KL_API::OwnedVehicle(index) && KL_API::GetAvailableRentsVehicle(index) < 1;
}
}  // namespace

bool KL_UICarRental::isEligableForRent() {
    const int level = KL_LevelDef::GetCurrentLevelIndex();
    if (level <= 2) return false;
    for (int index : carIndecies) {
        const auto* car = CarAt(index);
        if (car && FreeToRent(index) && level < car->maxTargetLevel - 1) return true;
    }
    return false;
}

void KL_UICarRental::OnEnable() {
    intTimer = OFFER_TIME;
    timer = static_cast<float>(OFFER_TIME);
    if (timerText) timerText->text = std::to_string(intTimer);
    if (timerImg) timerImg->SetFillAmount(1);

    const int level = KL_LevelDef::GetCurrentLevelIndex();
    bool taken = false;
    for (int p = 0; p < static_cast<int>(carIndecies.size()); ++p) {
        if (p < static_cast<int>(cars.size()) && cars[p]) cars[p]->SetActive(false);
        if (taken) continue;
        const int index = carIndecies[p];
        const auto* car = CarAt(index);
        if (!car || KL_API::OwnedVehicle(index) || KL_API::GetAvailableRentsVehicle(index) > 0 ||
            car->maxTargetLevel < level + 1)
            continue;
        chosenCarIdxs.push_back(p);
        taken = true;
    }

    chosenCarIdx = -1;
    // Nothing was ever offered in this visit: the panel shows no car and closes on its first frame.
    if (chosenCarIdxs.empty()) return;
    // The newest entry is never drawn once there are two or more: a second opening in one visit
    // offers the first car again.
    const int k = engine::Random::Range(0, static_cast<int>(chosenCarIdxs.size()) - 1);
    chosenCarIdx = chosenCarIdxs[k];
    if (chosenCarIdx < static_cast<int>(cars.size()) && cars[chosenCarIdx])
        cars[chosenCarIdx]->SetActive(true);
}

void KL_UICarRental::Update() {
    if (chosenCarIdx < 0) {
        CloseToCarSelection();
        return;
    }
    timer -= engine::Time::deltaTime();
    // Halves go to the even neighbour, so the label reads 0 for the last half second.
    const int n = static_cast<int>(std::nearbyint(timer));
    if (n < intTimer) {
        intTimer = n;
        if (timerText) timerText->text = std::to_string(n);
    }
    if (timerImg) timerImg->SetFillAmount(timer / static_cast<float>(OFFER_TIME));
    if (timer <= 0) CloseToCarSelection();
}

void KL_UICarRental::Claim() {
    if (chosenCarIdx >= 0 && chosenCarIdx < static_cast<int>(carIndecies.size())) {
        if (auto* ads = KL_AdHandler::Instance()) {
            // The car on offer now is the one the video rents, even when the answer comes after
            // the panel (or the whole menu) has gone.
            const int index = carIndecies[chosenCarIdx];
            ads->WatchReward(reward_answer::Grant(
                this, [index] { KL_API::RentVehicle(index, RENT_RACES); },
                [index](KL_UICarRental&) {
                    auto* menu = MenuLink::Get();
                    if (!menu) return;
                    menu->SetCurrentCarIndex(index);
                    menu->EnableCarSelection();
                }));
        }
    }
    CloseToCarSelection();
}

void KL_UICarRental::CloseToCarSelection() {
    if (auto* menu = MenuLink::Get()) {
        menu->EnableCarSelection();
        if (!gameObject()->activeSelf()) return;
    }
    // Outside the menu (or with a menu that did not switch us off) the panel closes itself.
    gameObject()->SetActive(false);
}

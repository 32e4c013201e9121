/*
 * Works out the price of the next upgrade level, shows it, and sells that level. CheckPurchase
 * refreshes the price, the fully upgraded flag and the label from the upgrade manager found in the
 * scene. A press runs Buy, which reads prices and level afresh instead of relying on the label,
 * and then starts a delayed CheckPurchase to show the result.
 */
#include "game/garage/KL_UIModificationUpgrade.hpp"

#include "game/data/KL_API.hpp"
#include "game/garage/GarageKeys.hpp"
#include "game/garage/KL_VehicleUpgrade_Brake.hpp"
#include "game/garage/KL_VehicleUpgrade_Engine.hpp"
#include "game/garage/KL_VehicleUpgrade_Handling.hpp"
#include "game/garage/KL_VehicleUpgrade_NOS.hpp"
#include "game/garage/KL_VehicleUpgrade_Speed.hpp"
#include "game/garage/KL_VehicleUpgrade_UpgradeManager.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/engine/Math.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace {
// Searched anew at each call and not kept, so the button follows a change of the shown car.
KL_VehicleUpgrade_UpgradeManager* FindManager() {
    return engine::FindObjectOfType<KL_VehicleUpgrade_UpgradeManager>();
}
}  // namespace

// Without a menu the base and step keep their earlier values.
void KL_UIModificationUpgrade::ReadPrices() {
    if (auto* menu = MenuLink::Get()) {
        const KL_PlayerCars::Cars car = menu->GetCurrentCarDetails();
        upgradePriceBase_ = car.upgradeBasePrice;
        upgradePriceJumps = car.upgradeJumps;
    }
}

void KL_UIModificationUpgrade::OnEnable() {
    // The button's own price is put in as the base first; ReadPrices then replaces it when the
    // menu can supply the car's record.
    upgradePriceBase_ = upgradePrice;
    ReadPrices();
    upgradePrice = upgradePriceBase_;
    CheckPurchase();
}

// Falls back on the manager's copy where the component is absent. Nitro is only on or off, so on
// counts as the top level and the same fully upgraded test serves every class.
int KL_UIModificationUpgrade::Level(KL_VehicleUpgrade_UpgradeManager& m) const {
    // The components' own levels: the manager's copies lag a frame behind a purchase.
    switch (upgradeClass) {
        case UpgradeClass::Engine:
            return m.engine ? m.engine->engineLevel() : m.engineLevel;
        case UpgradeClass::Handling:
            return m.handling ? m.handling->handlingLevel() : m.handlingLevel;
        case UpgradeClass::Brake:
            return m.brake ? m.brake->brakeLevel() : m.brakeLevel;
        case UpgradeClass::Speed:
            return m.speed ? m.speed->speedLevel() : m.speedLevel;
        case UpgradeClass::NOS:
            return (m.nos ? m.nos->nosState : m.nosState) ? garage::kMaxLevel : 0;
    }
    return 0;
}

void KL_UIModificationUpgrade::CheckPurchase() {
    auto* m = FindManager();
    if (!m) return;
    ReadPrices();
    const int level = Level(*m);
    // With base 500 and step 250, a car at level 3 pays 500 + 3 * 250 = 1250. Nitro has no steps,
    // so it is priced at level 0, the plain base.
    upgradePrice = PriceAt(upgradeClass == UpgradeClass::NOS ? 0 : level);
    fullyUpgraded = level >= garage::kMaxLevel;
    auto* label = priceLabel.Get();
    engine::GameObject* badge = priceImage ? priceImage->gameObject() : nullptr;
    if (fullyUpgraded) {
        if (badge && badge->activeSelf()) badge->SetActive(false);
        if (label && label->text != "UPGRADED") label->text = "UPGRADED";
    } else {
        if (badge && !badge->activeSelf()) badge->SetActive(true);
        const std::string price = std::to_string(upgradePrice);
        if (label && label->text != price) label->text = price;
    }
}

// The flag dates from the last CheckPurchase, so Buy tests the level again. The refresh is started
// even when nothing was bought.
void KL_UIModificationUpgrade::Upgrade() {
    if (!fullyUpgraded) Buy();
    StartCoroutine(CheckPurchase2());
}

engine::Coroutine KL_UIModificationUpgrade::CheckPurchase2() {
    co_await engine::WaitForFixedUpdate{};
    CheckPurchase();
}

void KL_UIModificationUpgrade::Buy() {
    auto* m = FindManager();
    if (!m) return;
    // The level and the coins are saved together, or neither is.
    prefs::Transaction save;
    prefs::Transaction::OnUndo(garage::ShowStored);
    // The price of the level the car has now, from the shown car's own record.
    ReadPrices();
    // Taken before the upgrade call, both to set the price and to tell afterwards whether the
    // level rose.
    const int before = Level(*m);
    const int price = PriceAt(upgradeClass == UpgradeClass::NOS ? 0 : before);
    upgradePrice = price;
    if (before >= garage::kMaxLevel) return;
    const int coins = KL_API::GetCurrency();
    // Exactly the price is enough. With 1000 coins and a price of 1250 the message asks for 250
    // more; the subtraction is done in double so it cannot overflow int before it is saturated.
    if (coins < price) {
        garage::ShowNotEnoughCoins(engine::mathf::SaturateToInt(static_cast<double>(price) - coins),
                                   " more coins to purchase this upgrade");
        return;
    }
    switch (upgradeClass) {
        case UpgradeClass::Engine:
            m->UpgradeEngine();
            break;
        case UpgradeClass::Handling:
            m->UpgradeHandling();
            break;
        case UpgradeClass::Brake:
            m->UpgradeBrake();
            break;
        case UpgradeClass::NOS:
            m->UpgradeNOS();
            break;
        case UpgradeClass::Speed:
            m->UpgradeSpeed();
            break;
    }
    // Coins go only for a level the car really gained.
    if (Level(*m) > before) KL_API::ConsumeCurrency(price);
}

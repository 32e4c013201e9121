#include "game/garage/GarageItemButton.hpp"

#include "game/data/KL_API.hpp"
#include "game/garage/GarageKeys.hpp"
#include "platform/engine/Math.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/VehicleAudio.hpp"

void GarageItemButton::ShowBought(bool bought) {
    if (auto* b = buyButton.Get())
        if (b->activeSelf() == bought) b->SetActive(!bought);
    if (auto* t = priceText.Get()) {
        const std::string want = bought ? std::string() : std::to_string(Price());
        if (t->text != want) t->text = want;
    }
}

void GarageItemButton::CheckPurchase() {
    if (!HasManager()) return;
    purchased = IsBought();
    ShowBought(purchased);
}

void GarageItemButton::Upgrade() {
    // A fitting stores the choice and its bought key together.
    prefs::Transaction save;
    prefs::Transaction::OnUndo(garage::ShowStored);
    CheckPurchase();
    if (!purchased || !HasManager() || !ItemExists()) return;
    Apply();
    CheckPurchase();
}

void GarageItemButton::Buy() {
    // No coins change hands for an item the shown car cannot take.
    if (!HasManager() || !ItemExists()) return;
    // The coins and the item are saved together, or neither is.
    prefs::Transaction save;
    prefs::Transaction::OnUndo(garage::ShowStored);
    // What is bought is never paid for again.
    if (IsBought()) {
        Apply();
        CheckPurchase();
        return;
    }
    const int cost = Price();
    const int coins = KL_API::GetCurrency();
    if (coins < cost) {
        garage::ShowNotEnoughCoins(engine::mathf::SaturateToInt(static_cast<double>(cost) - coins), Ending());
        return;
    }
    KL_API::ConsumeCurrency(cost);
    Paid();
    Apply();
    CheckPurchase();
    prefs::Transaction::OnSaved([self = engine::Ref<GarageItemButton>(this)] {
        if (auto* b = self.Get()) b->PlayPurchaseSound();
    });
}

void GarageItemButton::PlayPurchaseSound() {
    if (!purchaseSound) return;
    vehicle::VehicleAudio::NewAudioSource(gameObject(), purchaseSound->name(), 0, 0, 1,
                                          const_cast<audio::AudioClip*>(purchaseSound.get()), false, true,
                                          true);
}

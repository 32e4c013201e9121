#pragma once
// What every garage item button shares (wheels, paint, neon, decals, sirens, spoilers): the price,
// the bought state with its buy control and price label, and the purchase sound. The buy control
// calls Buy(); the item control applies an item only once it is bought.
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/engine/Engine.hpp"

namespace ui {
class Text;
}

class GarageItemButton : public engine::Component {
  public:
    int price = 5000;
    bool purchased = false;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<ui::Text> priceText;
    audio::AudioClipPtr purchaseSound;

    // Refreshes the bought state, the buy control and the price label.
    void CheckPurchase();
    // Pays and applies the item: the manager and the item are checked first, and a shortage
    // only shows the popup.
    void Buy();
    // The item control: applies a bought item.
    void Upgrade();

    void OnEnable() override { CheckPurchase(); }

  protected:
    // Whether the shown car has this button's manager (found in the scene).
    virtual bool HasManager() = 0;
    // Whether the item exists on the shown car (its index is in the manager's list).
    virtual bool ItemExists() = 0;
    virtual bool IsBought() = 0;
    // Applies (and so stores) the item on the shown car.
    virtual void Apply() = 0;
    // The price the label shows and the purchase charges.
    virtual int Price() { return price; }
    // The end of the shortage text, " more coins to purchase this ...".
    virtual const char* Ending() const = 0;
    // Called after the coins are taken, before the item is applied.
    virtual void Paid() {}

  private:
    void ShowBought(bool bought);
    void PlayPurchaseSound();
};

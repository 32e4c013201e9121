#pragma once
// An upgrade button: sells the next level of one performance upgrade of the shown car, priced
// from the car's catalogue record (base price + level x step), or shows "UPGRADED".
#include "platform/engine/Engine.hpp"

namespace ui {
class Image;
class Text;
}  // namespace ui
class KL_VehicleUpgrade_UpgradeManager;

class KL_UIModificationUpgrade : public engine::Component {
  public:
    enum class UpgradeClass { Engine = 0, Handling = 1, Brake = 2, NOS = 3, Speed = 4 };

    UpgradeClass upgradeClass = UpgradeClass::Engine;
    int upgradePrice = 500;
    int upgradePriceJumps = 250;
    bool fullyUpgraded = false;
    engine::Ref<ui::Text> priceLabel;
    engine::Ref<ui::Image> priceImage;

    void CheckPurchase();
    // The press: buys the next level unless fully upgraded, then refreshes after the next
    // physics step.
    void Upgrade();
    void Buy();
    engine::Coroutine CheckPurchase2();

    void OnEnable() override;

  private:
    // The level the shown car's upgrade has now (nitro: 5 when on, else 0).
    int Level(KL_VehicleUpgrade_UpgradeManager& m) const;
    // Base price and step of the shown car, read again from its catalogue record.
    void ReadPrices();
    int PriceAt(int level) const { return upgradePriceBase_ + level * upgradePriceJumps; }
    int upgradePriceBase_ = 500;
};

/*
 * Helpers behind the garage's stored keys and its purchase feedback. ShowStored is what
 * GarageItemButton registers to run when a transaction is undone.
 */
#include "game/garage/GarageKeys.hpp"

#include "game/garage/GarageItemButton.hpp"
#include "game/garage/KL_ModApplier.hpp"
#include "game/garage/KL_UIModificationUpgrade.hpp"
#include "game/widgets/KL_UIInfoDisplayer.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace garage {

std::string RootName(const engine::GameObject& go) {
    const engine::Transform* t = &go.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject()->name;
}

std::string RootName(const engine::Component& c) {
    return RootName(*c.gameObject());
}

std::string ColorText(const engine::Color& c) {
    // This text is part of a stored key, so changing its format would orphan paints already
    // bought. Colours equal to three decimals share one key.
    return "RGBA(" + engine::FormatFixed(c.r, 3) + ", " + engine::FormatFixed(c.g, 3) + ", " +
           engine::FormatFixed(c.b, 3) + ", " + engine::FormatFixed(c.a, 3) + ")";
}

int StoredIndex(std::string_view key, int count) {
    // An absent key reads as -1 too; with count 3, a stored 2 is kept and a stored 3 becomes -1.
    int i = prefs::PlayerPrefs::GetInt(key, -1);
    return i >= 0 && i < count ? i : -1;
}

void ShowStored() {
    // The active applier is the car on show; enabling applies every stored choice.
    for (auto* applier : engine::Runtime::FindObjectsOfType<KL_ModApplier>()) applier->OnEnable();
    // The buttons refresh after the appliers, once the car has its stored choices back.
    for (auto* button : engine::Runtime::FindObjectsOfType<GarageItemButton>()) button->CheckPurchase();
    for (auto* upgrade : engine::Runtime::FindObjectsOfType<KL_UIModificationUpgrade>())
        upgrade->CheckPurchase();
}

void ShowNotEnoughCoins(int missing, std::string_view ending) {
    // Nothing is put between number and ending, so the ending must bring its own leading space. A
    // price of 5000 with 4500 coins reads "You have to earn 500 more coins...".
    const std::string text = "You have to earn " + std::to_string(missing) + std::string(ending);
    if (auto* info = KL_UIInfoDisplayer::Instance())
        info->ShowInfo("Not Enough Coins", text, KL_UIInfoDisplayer::InfoType::NotEnoughMoney);
}

}  // namespace garage

#pragma once
// The menu panels the offers and the garage are built into, and car selection, where they all
// return. The controller holds them; the menu scene hands the same set to the code that fills them.
#include "platform/engine/Engine.hpp"

struct MenuPanelSet {
    engine::Ref<engine::GameObject> carSelectionMenu;
    engine::Ref<engine::GameObject> modsSelectionMenu;
    engine::Ref<engine::GameObject> dailyReward;
    engine::Ref<engine::GameObject> carRentalMenu;
    engine::Ref<engine::GameObject> underPoweredMenu;
    engine::Ref<engine::GameObject> unlockPopup;
};

// The menu's garage panel: upgrades, wheels and cosmetics of the car in the showroom.
#include "game/content/MenuPanels.hpp"

namespace content {

void BuildMenuModsPanel(const MenuPanels& panels) {
    (void)panels;
}

}  // namespace content

// The menu's offer panels: daily reward, car rental, underpowered car and the unlock popup.
#include "game/content/MenuPanels.hpp"

namespace content {

void BuildMenuOfferPanels(const MenuPanels& panels) {
    (void)panels;
}

}  // namespace content

/*
 * Sets the element's lower offset to banner height plus fromBannerOff, keeping x; without a
 * RectTransform nothing happens.
 */
#include "game/ads/KL_UIBannerOffset.hpp"

#include "game/ads/KL_AdHandler.hpp"
#include "platform/ui/RectTransform.hpp"

void KL_UIBannerOffset::Start() {
    auto* rect = GetComponent<ui::RectTransform>();
    if (!rect) return;
    ui::Vector2 offset = rect->offsetMin();
    rect->SetOffsetMin({offset.x, KL_AdHandler::Instance()->GetBannerHeight() + fromBannerOff});
}

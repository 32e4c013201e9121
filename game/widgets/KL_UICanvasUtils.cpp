/*
 * Takes the scale on enabling; without a parent canvas the earlier value stays.
 */
#include "game/widgets/KL_UICanvasUtils.hpp"

#include "platform/ui/Canvas.hpp"

void KL_UICanvasUtils::OnEnable() {
    if (auto* canvas = GetComponentInParent<ui::Canvas>()) scaleFactor = canvas->scaleFactor();
}

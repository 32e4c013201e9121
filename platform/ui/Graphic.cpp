/*
 * Multiplies a graphic's colour by its tint channel by channel, then fades only the alpha by
 * groupAlpha and shownAlpha.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/ui/RectTransform.hpp"

namespace ui {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

engine::Color Graphic::FinalColor(const DrawContext& ctx) const {
    engine::Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    c.a *= ctx.groupAlpha * shownAlpha;
    return c;
}

}  // namespace ui

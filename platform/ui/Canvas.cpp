/*
 * Keeps the enabled canvases in a list and works out each one's scale, size and root geometry from
 * the current screen size. Canvases join and leave the list through OnEnable and OnDisable.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>

#include "platform/ui/UI.hpp"

namespace ui {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
// Creation order: the object's, then the component's on it.
bool CreatedBefore(const Canvas* a, const Canvas* b) {
    if (a->gameObject()->seq_ != b->gameObject()->seq_) return a->gameObject()->seq_ < b->gameObject()->seq_;
    return a->seq_ < b->seq_;
}
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() {
    return Registry();
}

void Canvas::OnEnable() {
    auto& r = Registry();
    // Inserted in creation order, so a canvas that is switched off and on returns to its old
    // place.
    r.insert(std::upper_bound(r.begin(), r.end(), this, CreatedBefore), this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    Vector2 screen = UI::screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blends the ratios as logarithms: twice the reference width at the same height, matched at
    // 0.5, gives 2^0.5, about 1.41, not 1.5.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    float m = engine::mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

Vector2 Canvas::size() const {
    return UI::screenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (auto* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // The walk goes on to the top, so the outermost canvas wins.
    Canvas* root = this;
    for (auto* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Geometry Canvas::RootGeometry() const {
    Geometry g;
    float s = scaleFactor();
    Vector2 screen = UI::screenSize();
    Vector2 sz = screen / s;
    // The origin is the canvas centre, so toScreen adds half the screen.
    g.rect = {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
    g.toScreen = {{s, 0}, {0, s}, screen * 0.5f};
    g.canvas = const_cast<Canvas*>(this);
    return g;
}

}  // namespace ui

/*
 * Turns anchors, pivot, size and anchored position into rects and screen placements. Place does
 * the layout sum for one element; Refresh writes its result to the transform, while ComputeRect
 * and ComputeGeometry climb to the root canvas and apply it on the way back down. The anchored
 * position and the transform's local position describe the same spot, so Adopt carries outside
 * moves of the transform back into the anchored value before it is read.
 */
#include "platform/ui/RectTransform.hpp"

#include <cstring>

#include "platform/ui/Canvas.hpp"

namespace ui {

using engine::GameObject;

// Takes in a move made directly on the transform. If Refresh left local x at 100 and it is now
// 130, the anchored x grows by 30. Before the first Refresh there is no position to compare with.
void RectTransform::Adopt() const {
    if (!wrote_) return;
    const auto& local = transform().localPosition();
    if (local != lastLocal_) {
        anchored_ += Vector2(local.x - lastLocal_.x, local.y - lastLocal_.y);
        lastLocal_ = local;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Adopt();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Brings lastLocal_ up to date first; otherwise an earlier outside move could be added on top
    // of p at the next read.
    Adopt();
    anchored_ = p;
    if (auto* parent = transform().parent()) {
        Rect pr;
        // With no canvas above, the transform stays as it is and the new value waits for a later
        // Refresh.
        if (ComputeRect(parent->gameObject(), pr)) Refresh(pr);
    }
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (Vector2(1) - pivot);
}

// Moves the lower-left corner and keeps the upper-right one. At width 200, pivot 0.5 and position
// 0, setting x to -60 gives d = 40, width 160 and position 20, so the right edge stays at 100.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta -= d;
    SetAnchoredPosition(anchoredPosition() + d * (Vector2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta += d;
    SetAnchoredPosition(anchoredPosition() + d * pivot);
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets of 10 and 20 in a parent 100 wide give a sizeDelta of -30, a width of 70 and edges at
    // 10 and 80.
    sizeDelta = -(insetMin + insetMax);
    SetAnchoredPosition(insetMin + sizeDelta * pivot);
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size, Vector2 pv) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = pv;
    sizeDelta = size;
    // Comes last because it lays the element out at once from the four fields above.
    SetAnchoredPosition(pos);
}

void RectTransform::Place(const Rect& parentRect, Vector2& size, Vector2& pivotPosition) const {
    Vector2 psize = parentRect.size();
    size = psize * (anchorMax - anchorMin) + sizeDelta;
    // The reference point lies between the anchors at the pivot's fraction. In a parent spanning
    // -200..200 with anchors 0.5..1 and pivot 0, it is 0, and a sizeDelta of -20 makes the width
    // 180.
    Vector2 ref = parentRect.min() + psize * (anchorMin + (anchorMax - anchorMin) * pivot);
    pivotPosition = ref + anchoredPosition();
}

Rect RectTransform::rect() const {
    Rect r;
    if (ComputeRect(gameObject(), r)) return r;
    // Without a canvas there is no parent size to resolve the anchors against, so sizeDelta alone
    // is the size.
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

Geometry RectTransform::geometry() const {
    Geometry g;
    ComputeGeometry(gameObject(), g);
    return g;
}

Rect RectTransform::screenRect() const {
    return geometry().screenRect();
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Geometry g;
    // The result must be checked: the default geometry's empty rect would still contain the point
    // (0, 0).
    return ComputeGeometry(gameObject(), g) && g.ContainsScreenPoint(p);
}

Vector2 RectTransform::ScreenToLocal(Vector2 p) const {
    return geometry().toScreen.Inverse().Apply(p);
}

Rect RectTransform::Refresh(const Rect& parentRect) {
    Vector2 size, pos;
    // Must run before lastLocal_ is overwritten, since it reads the anchored position through
    // Adopt.
    Place(parentRect, size, pos);
    auto& t = transform();
    auto local = t.localPosition();
    local.x = pos.x;
    local.y = pos.y;
    // Most of a layout stands still from frame to frame: rewriting the same position would only
    // drop the world poses cached below it.
    if (std::memcmp(&local, &t.localPosition(), sizeof local) != 0) t.SetLocalPosition(local);
    // Remembers our own write so that Adopt doesn't take it for an outside move.
    lastLocal_ = local;
    wrote_ = true;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectTransform* CreateUIObject(std::string name, GameObject* parent) {
    auto* go = engine::CreateGameObject(std::move(name), parent ? &parent->transform() : nullptr);
    return go->AddComponent<RectTransform>();
}

// ---- geometry of the tree ----

static bool IsRootCanvasObject(const GameObject* go, Canvas*& canvas) {
    canvas = go->GetComponent<Canvas>();
    // A nested canvas is not a root, so the climb goes on past it.
    return canvas && canvas->isRootCanvas();
}

Geometry ChildGeometry(const Geometry& parent, const GameObject* child) {
    Geometry g;
    g.canvas = parent.canvas;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) {
        g.rect = parent.rect;
        g.toScreen = parent.toScreen;
        return g;
    }
    Vector2 size, pos;
    rt->Place(parent.rect, size, pos);
    g.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    const auto& t = child->transform();
    const auto& q = t.localRotation();
    const auto& s = t.localScale();
    // Only x and y of the turned axes are kept, so a tilt out of the plane shows as a narrower or
    // shorter element.
    engine::Vector3 ax = q * engine::Vector3(s.x, 0, 0);
    engine::Vector3 ay = q * engine::Vector3(0, s.y, 0);
    Affine local{{ax.x, ax.y}, {ay.x, ay.y}, pos};
    // The right-hand side applies first: child units to the parent's, then to the screen.
    g.toScreen = parent.toScreen * local;
    return g;
}

bool ComputeRect(const GameObject* go, Rect& out) {
    Canvas* canvas = nullptr;
    if (IsRootCanvasObject(go, canvas)) {
        out = canvas->RootGeometry().rect;
        return true;
    }
    auto* parent = go->transform().parent();
    if (!parent) return false;
    Rect pr;
    // On failure `out` is left untouched, all the way up the recursion.
    if (!ComputeRect(parent->gameObject(), pr)) return false;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) {
        out = pr;
        return true;
    }
    Vector2 size, pos;
    rt->Place(pr, size, pos);
    out = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return true;
}

bool ComputeGeometry(const GameObject* go, Geometry& out) {
    Canvas* canvas = nullptr;
    if (IsRootCanvasObject(go, canvas)) {
        out = canvas->RootGeometry();
        return true;
    }
    auto* parent = go->transform().parent();
    if (!parent) return false;
    Geometry pg;
    if (!ComputeGeometry(parent->gameObject(), pg)) return false;
    // The parent's geometry must be complete first, as its rect sizes this element and its mapping
    // carries it to the screen.
    out = ChildGeometry(pg, go);
    return true;
}

}  // namespace ui

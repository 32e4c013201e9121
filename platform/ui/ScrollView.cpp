/*
 * Scrolls by moving the content's anchored position; the scroll position itself is not stored but
 * measured from the current geometry. Dragging, the wheel and LateUpdate each work out a step in
 * viewport units and hand it to MoveContent. Offset gives the step back inside the limits, which
 * Clamped applies at once and Elastic eases in over several frames. LateUpdate also samples
 * velocity during a drag, coasts on it afterwards and reports changes of the normalized position.
 */
#include "platform/ui/ScrollView.hpp"

#include <cmath>

namespace ui {

RectTransform* ScrollView::View() const {
    if (auto* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollView::ViewBounds() const {
    auto* v = View();
    return v ? v->geometry().rect : Rect{};
}

Rect ScrollView::ContentBounds() const {
    auto* v = View();
    auto* c = content.Get();
    if (!v || !c) return {};
    Geometry vg = v->geometry(), cg = c->geometry();
    // Content units to screen pixels, then pixels to viewport units, so both rects can be compared
    // directly.
    Affine toView = vg.toScreen.Inverse() * cg.toScreen;
    return toView.Bounds(cg.rect);
}

Vector2 ScrollView::Offset() const {
    Rect view = ViewBounds(), cb = ContentBounds();
    auto* c = content.Get();
    Vector2 pivot = c ? c->pivot : Vector2(0.5f);
    Vector2 off{0, 0};
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float cmin = cb.min()[a], csize = cb.size()[a], vmin = view.min()[a], vsize = view.size()[a];
        // Content smaller than the view sits where its pivot puts it.
        if (csize < vsize) {
            // Treat small content as a box as large as the view, with the spare room shared out by
            // the pivot. With a view of 0 to 100, content 40 high and pivot 1, the content rests
            // at 60: 60 - 60 * 1 = 0, so no move is needed.
            cmin -= (vsize - csize) * pivot[a];
            csize = vsize;
        }
        // A gap at the lower end gives a negative step, one at the upper end a positive step:
        // content from -150 to 50 in a view of 0 to 100 must move by +50.
        if (cmin > vmin)
            off[a] = vmin - cmin;
        else if (cmin + csize < vmin + vsize)
            off[a] = vmin + vsize - (cmin + csize);
    }
    return off;
}

void ScrollView::MoveContent(Vector2 viewDelta) {
    auto* v = View();
    auto* c = content.Get();
    if (!v || !c || !c->transform().parent()) return;
    Geometry parentGeo;
    if (!ComputeGeometry(c->transform().parent()->gameObject(), parentGeo)) return;
    // The step goes through screen pixels because the viewport and the content's parent may differ
    // in scale.
    Vector2 screenDelta = v->geometry().toScreen.ApplyVector(viewDelta);
    Vector2 d = parentGeo.toScreen.Inverse().ApplyVector(screenDelta);
    c->SetAnchoredPosition(c->anchoredPosition() + d);
}

Vector2 ScrollView::normalizedPosition() const {
    Rect view = ViewBounds(), cb = ContentBounds();
    Vector2 n{0, 0};
    for (int a = 0; a < 2; ++a) {
        float room = cb.size()[a] - view.size()[a];
        // Without room to scroll the axis stays 0, which also avoids a division by zero. Content
        // 300 wide starting at -50 in a view of 0 to 100 gives 50 / 200 = 0.25.
        if (std::fabs(room) > 1e-4f) n[a] = (view.min()[a] - cb.min()[a]) / room;
    }
    return n;
}

void ScrollView::SetAxis(int a, float n) {
    Rect view = ViewBounds(), cb = ContentBounds();
    float room = cb.size()[a] - view.size()[a];
    // The inverse of normalizedPosition: with room 200 and the view starting at 0, n = 1 puts the
    // content's start at -200.
    float target = view.min()[a] - n * room;
    Vector2 d{0, 0};
    d[a] = target - cb.min()[a];
    if (std::fabs(d[a]) > 1e-5f) MoveContent(d);
}

void ScrollView::SetNormalizedPosition(Vector2 n) {
    SetAxis(0, n.x);
    SetAxis(1, n.y);
}

void ScrollView::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity = {0, 0};
}

void ScrollView::OnDrag(PointerEventData& e) {
    auto* v = View();
    if (!v) return;
    Vector2 d = v->geometry().toScreen.Inverse().ApplyVector(e.delta);
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (movementType == MovementType::Elastic) {
        // Past an end the content follows the finger at half speed.
        Vector2 off = Offset();
        // off points back towards the limits, so a step of the opposite sign pulls further out:
        // with off 30, a step of -10 becomes -5 while +10 stays whole.
        for (int a = 0; a < 2; ++a)
            if (off[a] != 0 && (off[a] > 0) != (d[a] > 0)) d[a] *= 0.5f;
    }
    MoveContent(d);
    // Offset has to be measured after the move, since it corrects where the content ended up.
    if (movementType == MovementType::Clamped) MoveContent(Offset());
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& e) {
    Vector2 d = e.scrollDelta * scrollSensitivity;
    d.y = -d.y;  // wheel down shows what's further down
    if (!vertical) {
        // With only the horizontal axis on, the vertical wheel drives it; the second minus undoes
        // the flip above.
        d.x = horizontal ? -d.y : 0;
        d.y = 0;
    }
    if (!horizontal) d.x = 0;
    MoveContent(d);
    if (movementType != MovementType::Unrestricted) MoveContent(Offset());
}

void ScrollView::LateUpdate() {
    auto* c = content.Get();
    if (!c || !View()) return;
    float dt = engine::Time::unscaledDeltaTime();
    Vector2 pos = ContentBounds().min();
    if (dragging_) {
        // Smooths the speed over several frames: a frame of 0.02 s takes 20% of the new sample,
        // and one of 0.1 s or more takes all of it.
        if (dt > 0 && inertia) velocity = glm::mix(velocity, (pos - lastPos_) / dt, std::min(1.0f, dt * 10));
    } else if (dt > 0) {
        Vector2 off = Offset();
        Vector2 move{0, 0};
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && off[a] != 0) {
                // Exponential easing, independent of frame rate: after `elasticity` seconds about
                // 95% of the overshoot is gone. The lower bound avoids dividing by zero.
                move[a] = off[a] * (1 - std::exp(-dt * 3 / std::max(elasticity, 1e-3f)));
                // The easing alone would never quite arrive, so the last half unit is covered at
                // once.
                if (std::fabs(off[a] - move[a]) < 0.5f) move[a] = off[a];
                velocity[a] = 0;
            } else if (inertia) {
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                move[a] = velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (!horizontal) move.x = 0;
        if (!vertical) move.y = 0;
        if (move != Vector2(0)) MoveContent(move);
        if (movementType == MovementType::Clamped) {
            Vector2 o = Offset();
            if (o != Vector2(0)) {
                MoveContent(o);
                for (int a = 0; a < 2; ++a)
                    if (o[a] != 0) velocity[a] = 0;
            }
        }
    }
    // Recorded after this frame's moves, so the next velocity sample holds only what moved the
    // content since.
    lastPos_ = ContentBounds().min();
    Vector2 n = normalizedPosition();
    if (n != lastNormalized_) {
        // (-1, -1) means nothing was measured yet; the first position is stored without raising
        // the event.
        bool first = lastNormalized_ == Vector2(-1, -1);
        lastNormalized_ = n;
        if (!first)
            engine::Runtime::Guard(this, "ScrollView.onValueChanged", [&] { onValueChanged.Raise(n); });
    }
}

}  // namespace ui

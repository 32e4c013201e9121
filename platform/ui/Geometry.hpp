#pragma once
// Rectangles and 2D placements of UI elements. Screen space is in pixels with the origin at the
// bottom-left corner and y up, like the canvas space the game's layouts are written in.
#include <algorithm>

#include "platform/engine/Math.hpp"

namespace engine {
class GameObject;
}

namespace ui {

using engine::Vector2;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Rect Intersect(const Rect& o) const {
        Vector2 mn = glm::max(min(), o.min()), mx = glm::min(max(), o.max());
        return MinMax(mn, glm::max(mn, mx));
    }
    bool operator==(const Rect&) const = default;
};

// Local point -> screen point: origin + ax * x + ay * y.
struct Affine {
    Vector2 ax{1, 0}, ay{0, 1}, origin{0, 0};

    Vector2 Apply(Vector2 p) const { return origin + ax * p.x + ay * p.y; }
    Vector2 ApplyVector(Vector2 v) const { return ax * v.x + ay * v.y; }
    Affine operator*(const Affine& o) const {
        return {ApplyVector(o.ax), ApplyVector(o.ay), Apply(o.origin)};
    }
    float Determinant() const { return ax.x * ay.y - ax.y * ay.x; }
    Affine Inverse() const {
        float d = Determinant();
        if (std::fabs(d) < 1e-12f) return {{0, 0}, {0, 0}, {0, 0}};
        Affine r{{ay.y / d, -ax.y / d}, {-ay.x / d, ax.x / d}, {0, 0}};
        r.origin = -r.ApplyVector(origin);
        return r;
    }
    bool AxisAligned() const { return std::fabs(ax.y) < 1e-5f && std::fabs(ay.x) < 1e-5f; }
    // The average length of a unit step, for font sizes and corner radii.
    float Scale() const { return std::sqrt(std::fabs(Determinant())); }
    Rect Bounds(const Rect& r) const {
        Vector2 a = Apply(r.min()), b = Apply({r.xMax(), r.y}), c = Apply(r.max()),
                d = Apply({r.x, r.yMax()});
        return Rect::MinMax(glm::min(glm::min(a, b), glm::min(c, d)),
                            glm::max(glm::max(a, b), glm::max(c, d)));
    }
};

class Canvas;

// Where an element sits: its rect in its own units (relative to its pivot) and how its units map
// to the screen.
struct Geometry {
    Rect rect;
    Affine toScreen;
    Canvas* canvas = nullptr;  // the root canvas it is drawn on
    Rect screenRect() const { return toScreen.Bounds(rect); }
    bool ContainsScreenPoint(Vector2 p) const { return rect.Contains(toScreen.Inverse().Apply(p)); }
};

// The geometry of any object under a canvas; false when there is no canvas above it.
// Objects without a RectTransform fill their parent's rect.
bool ComputeGeometry(const engine::GameObject* go, Geometry& out);
// The same for the rect alone, without working out where it lands on the screen.
bool ComputeRect(const engine::GameObject* go, Rect& out);
// One step down the tree.
Geometry ChildGeometry(const Geometry& parent, const engine::GameObject* child);

}  // namespace ui

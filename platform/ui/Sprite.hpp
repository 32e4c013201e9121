#pragma once
// What an image draws: a solid shape or a picture file under assets/ (for example "ui/car.png").
#include <string>

namespace ui {

struct Sprite {
    enum class Shape { Rect, RoundedRect, Circle };

    std::string name;
    Shape shape = Shape::Rect;
    float cornerRadius = 0;  // canvas units, RoundedRect only
    std::string file;        // relative to assets/, drawn over the shape's bounds

    static Sprite Solid() { return {"solid", Shape::Rect, 0, ""}; }
    static Sprite Rounded(float radius) { return {"rounded", Shape::RoundedRect, radius, ""}; }
    static Sprite Circle() { return {"circle", Shape::Circle, 0, ""}; }
    static Sprite File(std::string path) { return {path, Shape::Rect, 0, path}; }
    bool operator==(const Sprite&) const = default;
};

}  // namespace ui

#pragma once
// The root of a screen-space UI tree. Its rect covers the screen; layouts are authored at the
// reference resolution and scaled to the screen.
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class Canvas : public engine::Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 scales by width, 1 by height, in between blends the two (logarithmically).
    float matchWidthOrHeight = 0.5f;
    // Used with ConstantPixelSize.
    float constantScaleFactor = 1;
    // Higher draws on top and gets the pointer first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas rect size in canvas units.
    Vector2 size() const;
    // A canvas with no canvas above it; nested canvases only group their children.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    Geometry RootGeometry() const;

    // Every active and enabled canvas, in creation order (the UI lays these out each frame
    // instead of searching the scene for them).
    static const std::vector<Canvas*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ui

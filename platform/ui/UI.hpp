#pragma once
// The UI module: sets up ImGui with the bundled font, lays out and draws every enabled canvas after
// the 3D scene (a System of order 200), and turns the mouse into pointer events on UI objects.
// Headless (no window), layout, hit testing and pointer events work the same; nothing is drawn,
// and what would have been drawn is worked out when drawnItems() is asked for.
//
// Coordinates: screen pixels with the origin at the bottom-left corner, y up.
#include <SDL2/SDL.h>

#include <string_view>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/ui/Graphic.hpp"

namespace ui {

class UI {
  public:
    static void Initialize(SDL_Window* windowOrNull, void* glContextOrNull);
    static void Shutdown();
    static bool initialized();
    static bool windowed();

    // Mouse events become pointer events (and reach ImGui).
    static void ProcessEvent(const SDL_Event& e);
    static void PointerDown(float x, float y);
    static void PointerUp(float x, float y);
    static void PointerMove(float x, float y);
    static void Scroll(float dx, float dy);

    // Clicks the first active, interactable button (or toggle) with this object name, as a tap on it
    // would; false when there is none.
    static bool ClickObject(std::string_view objectName);

    // Headless screen size (the window's size is used otherwise). 1280x720 until set.
    static void SetScreenSize(int width, int height);
    static Vector2 screenSize();

    // The object of the topmost graphic that takes the pointer at this screen point.
    static engine::GameObject* Raycast(Vector2 screenPoint);
    static bool IsPointerOverUI();
    static engine::GameObject* selectedObject();
    static void SetSelectedObject(engine::GameObject* go);
    // Drag starts after the pointer moves this far (pixels) while pressed.
    static inline float dragThreshold = 10;

    // Lays every canvas out now, as the frame's draw would (the transforms follow the rects).
    static void ForceUpdateCanvases();
    // Everything drawn in the last UI frame, bottom first.
    static const std::vector<DrawItem>& drawnItems();
    // Raised between ImGui's frame start and end, for modules that draw ImGui windows of their own
    // (in a window only: headless frames have no ImGui frame).
    static engine::Event<>& onImGuiFrame();

    // The frame's UI pass (called by the system): lays out and builds ImGui's lists.
    static void RenderFrame();
    // Draws the lists RenderFrame built into the window (called by the draw system, kDrawOrder).
    static void DrawFrame();
    static constexpr int kDrawOrder = 260;
};

}  // namespace ui

#pragma once
// The bundled TTF faces (regular and bold), loaded into ImGui's atlas at the sizes the HUD uses.
// Without a loaded atlas, measuring falls back to an estimate so headless layout still works.
#include <string_view>

struct ImFont;

namespace ui {

class Fonts {
public:
    // Adds the faces to the current ImGui context's atlas and builds it; false when the font files
    // are missing (ImGui's own font stands in).
    static bool Load();
    static void Unload();
    static bool loaded();
    // The loaded face that draws `pixels` best (the smallest one at least that big).
    static ImFont* Pick(float pixels, bool bold);
    // Width of one line of text, in pixels.
    static float Measure(std::string_view text, float pixels, bool bold);
};

}  // namespace ui

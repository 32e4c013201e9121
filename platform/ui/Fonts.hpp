#pragma once
// The bundled TTF faces (regular and bold), loaded into ImGui's atlas at the sizes the HUD uses.
// The atlas is built when text is first measured or drawn (a headless race may never need it).
// Without an ImGui context, measuring falls back to an estimate so layout still works.
#include <string_view>

struct ImFont;

namespace ui {

class Fonts {
  public:
    // Asks for the faces in the current ImGui context's atlas; false when the font files are
    // missing (ImGui's own font will stand in).
    static bool Load();
    // Adds the faces and builds the atlas now, if asked for and not yet done; true when built.
    static bool Build();
    static void Unload();
    static bool loaded();
    // The loaded face that draws `pixels` best (the smallest one at least that big).
    static ImFont* Pick(float pixels, bool bold);
    // Width of one line of text, in pixels.
    static float Measure(std::string_view text, float pixels, bool bold);
};

}  // namespace ui

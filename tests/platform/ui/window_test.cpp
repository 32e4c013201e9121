// Draws a small HUD in a real GL window (Xvfb when there is no display) and reads the pixels back.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "UiFixture.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Render.hpp"
#include "tests/support/VirtualDisplay.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// SDL, Mesa and ImGui's SDL backend keep a few small allocations for the life of the process, and
// the quick unwinder can't see through those libraries to match the suppressions, so the leak
// check looks away while the window is up. Our own per-frame code is leak-checked headless.
struct QuietLeaks {
    // LeakSanitizer ignores what this thread allocates between the two calls. They have to stay
    // paired, which tying them to an object's lifetime ensures on early returns as well.
    QuietLeaks() { __lsan_disable(); }
    ~QuietLeaks() { __lsan_enable(); }
};
#else
struct QuietLeaks {};
#endif

extern char** environ;

using namespace uitest;
using engine::Color;

namespace {

using XServer = testsupport::VirtualDisplay;

constexpr int kW = 960, kH = 540;
const Color kClear{0.10f, 0.13f, 0.20f, 1};
const Color kBarFill{0.20f, 0.85f, 0.45f, 1};

// Plain pointers into the scene that BuildHud makes. They own nothing and must not be used after
// Runtime::Reset.
struct Hud {
    ui::Text *score, *speed, *combo;
    ui::Image *barTrack, *barFill, *nitro;
    ui::Button* pause;
};

ui::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                ui::Text::Anchor align, Vector2 pos, Vector2 rectSize, Vector2 anchor, bool bold = true) {
    // One point serves as both anchors and the pivot, so pos is the offset from a corner or edge
    // of the parent to the same corner or edge of the label. With {0, 1} and {20, -12} the label's
    // top left corner sits 20 right of and 12 below the parent's.
    auto* rt = MakeRect(name, parent, pos, rectSize, anchor, anchor, anchor);
    auto* t = rt->gameObject()->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    t->alignment = align;
    t->outlineColor = {0, 0, 0, 0.85f};
    t->outlineWidth = 2;
    return t;
}

ui::Image* Panel(const std::string& name, engine::GameObject* parent, Vector2 pos, Vector2 size,
                 Vector2 anchor, Color c, ui::Sprite sprite) {
    // Placed by the same rule as Label: the anchor {1, 1} with the offset {-24, -24} keeps the
    // panel 24 units inside the top right corner at whatever size the canvas has.
    auto* rt = MakeRect(name, parent, pos, size, anchor, anchor, anchor);
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->color = c;
    img->sprite = sprite;
    return img;
}

// The order of creation matters among siblings, because later ones are drawn over earlier ones:
// the dial's core has to follow the gauge, and the captions have to follow the panels they lie on.
Hud BuildHud() {
    engine::ConstructionScope scope;
    Hud h{};
    auto* canvas = MakeCanvas("HUD")->gameObject();
    using A = ui::Text::Anchor;
    // Score, top left.
    auto* sp =
        Panel("ScorePanel", canvas, {24, -24}, {300, 110}, {0, 1}, {0, 0, 0, 0.45f}, ui::Sprite::Rounded(18));
    Label("ScoreCaption", sp->gameObject(), "SCORE", 22, A::UpperLeft, {20, -12}, {260, 30}, {0, 1}, false)
        ->color = {0.75f, 0.8f, 0.9f, 1};
    h.score = Label("Score", sp->gameObject(), "12,345", 56, A::UpperLeft, {20, -38}, {260, 64}, {0, 1});
    // Distance bar, top centre.
    h.barTrack = Panel("DistanceTrack", canvas, {0, -40}, {420, 26}, {0.5f, 1}, {0, 0, 0, 0.55f},
                       ui::Sprite::Rounded(13));
    h.barTrack->outlineColor = {1, 1, 1, 0.7f};
    h.barTrack->outlineWidth = 2;
    h.barFill = Panel("DistanceFill", h.barTrack->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, kBarFill,
                      ui::Sprite::Rounded(13));
    // Replaces the zero size given above with a margin of 3 on each side, so the fill measures 414
    // by 20 inside the 420 by 26 track.
    h.barFill->GetComponent<ui::RectTransform>()->Stretch({3, 3}, {3, 3});
    h.barFill->type = ui::Image::Type::Filled;
    // The filled part ends about 260 units into the 420 wide track (3 + 0.62 * 414). The pixel
    // checks at 30% and 90% of the track, 126 and 378 units, rely on falling on either side of
    // that.
    h.barFill->SetFillAmount(0.62f);
    Label("Distance", canvas, "2.48 / 4.00 km", 24, A::UpperCenter, {0, -72}, {420, 34}, {0.5f, 1});
    // Pause, top right.
    auto* pb = Panel("PauseButton", canvas, {-24, -24}, {150, 64}, {1, 1}, {1, 0.55f, 0.1f, 1},
                     ui::Sprite::Rounded(16));
    h.pause = pb->gameObject()->AddComponent<ui::Button>();
    auto* pl =
        Label("PauseLabel", pb->gameObject(), "PAUSE", 30, A::MiddleCenter, {0, 0}, {150, 64}, {0.5f, 0.5f});
    pl->outlineColor = Color::Clear();
    // Combo popup, centre.
    h.combo = Label("Combo", canvas, "<color=#FFD000>x3</color> COMBO  <color=#66E0FFCC>+750</color>", 48,
                    A::MiddleCenter, {0, 120}, {700, 70}, {0.5f, 0.5f});
    h.combo->shadowColor = {0, 0, 0, 0.6f};
    h.combo->shadowOffset = {3, -3};
    // Speed, bottom right: a dial ring with a radial gauge.
    auto* dial = Panel("Dial", canvas, {-30, 30}, {210, 210}, {1, 0}, {0, 0, 0, 0.55f}, ui::Sprite::Circle());
    auto* gauge = Panel("Gauge", dial->gameObject(), {0, 0}, {190, 190}, {0.5f, 0.5f}, {1, 0.3f, 0.2f, 1},
                        ui::Sprite::Circle());
    gauge->type = ui::Image::Type::Filled;
    gauge->fillMethod = ui::Image::FillMethod::Radial360;
    gauge->fillOrigin = 0;
    // Seven tenths of a full turn, or 252 degrees.
    gauge->SetFillAmount(0.7f);
    // Covers the middle of the 190 wide gauge with a 150 wide disc, which leaves a ring 20 units
    // thick.
    Panel("DialCore", dial->gameObject(), {0, 0}, {150, 150}, {0.5f, 0.5f}, {0.08f, 0.09f, 0.13f, 1},
          ui::Sprite::Circle());
    h.speed =
        Label("Speed", dial->gameObject(), "142", 60, A::MiddleCenter, {0, 10}, {150, 70}, {0.5f, 0.5f});
    Label("SpeedUnit", dial->gameObject(), "km/h", 22, A::MiddleCenter, {0, -34}, {150, 30}, {0.5f, 0.5f},
          false);
    // Nitro, bottom left.
    auto* nb = Panel("NitroButton", canvas, {40, 40}, {130, 130}, {0, 0}, {0.1f, 0.35f, 0.9f, 0.9f},
                     ui::Sprite::Circle());
    nb->outlineColor = {1, 1, 1, 0.9f};
    nb->outlineWidth = 3;
    h.nitro = Panel("NosFill", nb->gameObject(), {0, 0}, {130, 130}, {0.5f, 0.5f}, {0.4f, 0.85f, 1, 0.6f},
                    ui::Sprite::Circle());
    h.nitro->type = ui::Image::Type::Filled;
    h.nitro->fillMethod = ui::Image::FillMethod::Vertical;
    h.nitro->SetFillAmount(0.45f);
    Label("NitroCount", nb->gameObject(), "NOS 3", 28, A::MiddleCenter, {0, 0}, {130, 40}, {0.5f, 0.5f});
    return h;
}

struct Pixels {
    std::vector<unsigned char> rgba;  // bottom row first, as GL reads them
    Color At(int x, int y) const {
        // Four bytes per pixel in rows of kW pixels: (10, 2) starts at byte (2 * 960 + 10) * 4 =
        // 7720. There is no bounds check, so callers must keep x and y inside the frame. Alpha is
        // reported as 1 whatever was read.
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    bool Near(int x, int y, Color c, float tol = 0.06f) const {
        Color p = At(x, y);
        // Each channel is compared on its own. The default tolerance of 0.06 is about 15 of the
        // 255 levels, enough for blending and rounding but far less than the gap between the bar's
        // green and the track.
        return std::fabs(p.r - c.r) < tol && std::fabs(p.g - c.g) < tol && std::fabs(p.b - c.b) < tol;
    }
    // Counts nearly white pixels, those with all three channels at 217 or above, as a sign that
    // light text was drawn. The rectangle is cut to the frame first, so one that hangs over the
    // edge doesn't read outside the buffer.
    int Bright(const ui::Rect& r) const {
        int n = 0;
        for (int y = std::max(0, (int)r.yMin()); y < std::min(kH, (int)r.yMax()); ++y)
            for (int x = std::max(0, (int)r.xMin()); x < std::min(kW, (int)r.xMax()); ++x) {
                Color c = At(x, y);
                n += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
            }
        return n;
    }
};

// A GL window on the virtual display, closed (context, window, SDL) when the test ends.
struct GlWindow {
    // Declared first so that it is destroyed last: the destructor's body closes SDL while the
    // display still runs. The leak check comes back on after that body too, so SDL's teardown is
    // covered as well.
    XServer display;
    std::unique_ptr<QuietLeaks> quiet = std::make_unique<QuietLeaks>();
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Empty when the window is up, else SDL's reason.
    std::string Open(int w, int h) {
        // Each failure returns at once and leaves the later members null. The destructor checks
        // for that, so a half-opened window is still cleaned up.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return SDL_GetError();
        // Has to come before the window is created, because SDL applies the requested GL
        // attributes at that point.
        render::Graphics::RequestContext(w, h);
        window =
            SDL_CreateWindow("ui", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_OPENGL);
        if (!window) return SDL_GetError();
        gl = SDL_GL_CreateContext(window);
        if (!gl) return SDL_GetError();
        SDL_GL_MakeCurrent(window, gl);
        return "";
    }
    ~GlWindow() {
        // The reverse of the order in Open: the context goes before its window, and SDL itself
        // goes last.
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

TEST(UiWindow, DrawsAHudOverAClearedFrame) {
    GlWindow win;
    // The display must be up before Open, since SDL connects to it while starting its video part.
    // A machine without one skips the test instead of failing it.
    if (!win.display.Start()) GTEST_SKIP() << "no X display and Xvfb didn't start";
    ASSERT_EQ(win.Open(kW, kH), "");
    SDL_Window* window = win.window;
    SDL_GLContext gl = win.gl;

    engine::Runtime::Reset();
    UI::Initialize(window, gl);
    ASSERT_TRUE(UI::windowed());
    Hud hud = BuildHud();

    Pixels px;
    px.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    // Each pass overwrites the buffer, so the checks below see the second frame.
    for (int frame = 0; frame < 2; ++frame) {
        glViewport(0, 0, kW, kH);
        glClearColor(kClear.r, kClear.g, kClear.b, 1);
        // The test clears the frame itself and the HUD is then drawn over it, which is why the
        // untouched areas can be compared with kClear.
        glClear(GL_COLOR_BUFFER_BIT);
        engine::Runtime::Frame(1.0 / 60);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Read before the swap, because the contents of the back buffer are undefined after it.
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
        SDL_GL_SwapWindow(window);
    }
    // Save it top row first for a look.
    std::vector<unsigned char> flipped(px.rgba.size());
    // GL's first row is the bottom one and PNG's is the top one, so output row 0 is taken from row
    // 539.
    for (int y = 0; y < kH; ++y)
        std::copy_n(&px.rgba[static_cast<size_t>(kH - 1 - y) * kW * 4], kW * 4,
                    &flipped[static_cast<size_t>(y) * kW * 4]);
    auto path = std::filesystem::current_path() / "ui_hud.png";
    EXPECT_TRUE(stbi_write_png(path.c_str(), kW, kH, 4, flipped.data(), kW * 4));
    std::printf("HUD screenshot: %s\n", path.c_str());

    // Text pixels are there, where the labels are.
    EXPECT_GT(px.Bright(hud.score->GetComponent<ui::RectTransform>()->screenRect()), 150);
    EXPECT_GT(px.Bright(hud.speed->GetComponent<ui::RectTransform>()->screenRect()), 100);
    // The bar is filled 62%: fill colour early on, the darkened track near the end.
    ui::Rect bar = hud.barTrack->GetComponent<ui::RectTransform>()->screenRect();
    int by = static_cast<int>(bar.center().y);
    EXPECT_TRUE(px.Near(static_cast<int>(bar.x + bar.width * 0.3f), by, kBarFill));
    // The track is black at alpha 0.55, so 45% of the background shows through: blue 0.20 becomes
    // 0.09.
    Color track{kClear.r * 0.45f, kClear.g * 0.45f, kClear.b * 0.45f, 1};
    EXPECT_TRUE(px.Near(static_cast<int>(bar.x + bar.width * 0.9f), by, track));
    // Away from the HUD the frame is untouched.
    EXPECT_TRUE(px.Near(kW / 2, 200, kClear, 0.01f));
    // The tolerance of 0.01 allows two of 255 levels, so even a faint tint from a HUD element
    // would fail here.
    EXPECT_TRUE(px.Near(kW / 2, kH - 160, kClear, 0.01f));

    // The UI is shut down while its GL context still exists. The window closes later, when win
    // leaves the scope.
    UI::Shutdown();
    engine::Runtime::Reset();
}

// A window larger than the scene's budget gets its scene stretched over it while the frame runs;
// the HUD goes on after that, over it, not under it.
TEST(UiWindow, TheHudLiesOverTheStretchedSceneOfALargeWindow) {
    const int w = 1920, h = 1080;
    GlWindow win;
    if (!win.display.Start()) GTEST_SKIP() << "no X display and Xvfb didn't start";
    ASSERT_EQ(win.Open(w, h), "");
    SDL_Window* window = win.window;
    SDL_GLContext gl = win.gl;

    engine::Runtime::Reset();
    ASSERT_TRUE(render::Graphics::Initialize(window, w, h));
    // Follows Graphics::Initialize, and the shutdown calls at the end run in the opposite order.
    UI::Initialize(window, gl);
    ui::Rect panel;
    {
        engine::ConstructionScope scope;
        auto* cam = engine::CreateGameObject("Main Camera")->AddComponent<render::Camera>();
        cam->clearFlags = render::ClearFlags::SolidColor;
        // A blue scene under a red panel, so one pixel tells which of them was drawn last.
        cam->backgroundColor = {0, 0, 1, 1};
        auto* canvas = MakeCanvas("HUD")->gameObject();
        auto* img = MakeImage("Panel", canvas, {0, 0}, {200, 200});
        img->color = {1, 0, 0, 1};
    }
    std::vector<unsigned char> rgb;
    int rw = 0, rh = 0;
    for (int frame = 0; frame < 2; ++frame) {
        engine::Runtime::Frame(1.0 / 60);
        // ReadPixels sets the size along with the data. Both are compared with the window's size
        // before the buffer is indexed.
        ASSERT_TRUE(render::Graphics::ReadPixels(rgb, rw, rh));
        SDL_GL_SwapWindow(window);
    }
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    auto at = [&](int px, int py) {  // rows top first
        // Three bytes per pixel here, with no alpha. The values are returned as int so that a
        // failed check prints numbers, not characters.
        const size_t i = (static_cast<size_t>(py) * w + px) * 3;
        return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    // The 200 unit panel covers the middle but not the corner. If the stretched scene were laid
    // over the HUD, the middle would be blue and its red channel would fall below 200.
    const auto middle = at(w / 2, h / 2), corner = at(40, 40);
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[2], 50);
    EXPECT_GT(corner[2], 200);
    EXPECT_LT(corner[0], 50);

    UI::Shutdown();
    render::Graphics::Shutdown();
    engine::Runtime::Reset();
}

}  // namespace

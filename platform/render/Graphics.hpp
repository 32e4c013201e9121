#pragma once
// The renderer's front door: start-up with a window (OpenGL 3.3) or without (null backend),
// one frame of drawing every runtime frame, screenshots, and what the last frame drew.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"

namespace engine {
class GameObject;
}

namespace render {

class Renderer;
class Camera;

struct CameraFrameStats {
    engine::Ref<Camera> camera;
    int drawCalls = 0;
    std::vector<engine::Ref<Renderer>> visible;  // in draw order
};

struct FrameStats {
    int64_t frame = 0;  // frames rendered since Initialize
    int drawCalls = 0;  // meshes, particle systems and shadow batches, all cameras
    int triangles = 0;
    int particles = 0;                      // particles drawn
    int lights = 0;                         // point and spot lights used by the last camera
    std::vector<CameraFrameStats> cameras;  // in render order
    // Every renderer some camera drew, in first-drawn order.
    std::vector<engine::Ref<Renderer>> visible;
    bool WasVisible(const Renderer* r) const;
};

class Graphics {
  public:
    // Asks SDL for the context the renderer draws with (OpenGL 3.3 core, double-buffered) for a
    // window of width x height. A window larger than the scene's pixel budget gets no depth buffer:
    // its views are drawn into a framebuffer of their own, which has one. Call it after SDL_Init and
    // before creating the window.
    static void RequestContext(int width, int height);
    // With a window (its GL 3.3 context current) draws with OpenGL; with none, keeps state only.
    // Registers the render system (order 100) and the compose system (kComposeOrder). Returns false
    // if GL could not start (then null).
    static bool Initialize(SDL_Window* windowOrNull, int width, int height);
    static void Shutdown();
    static bool initialized();
    static bool headless();
    static std::string backendName();

    // The drawable size; windowed runs follow the window each frame.
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // Draws one frame through every enabled camera (the render system calls this each frame).
    static void Render();
    // Puts the frame's views on the window when they were drawn aside, smaller (the compose system
    // calls this after the UI has built its lists and before it draws them; reading the window does
    // it too). Anything drawn over the window goes after it.
    static void ComposeFrame();
    static constexpr int kComposeOrder = 250;
    // Writes the last drawn frame (the back buffer, before the swap) as PNG. False headless.
    static bool SaveScreenshot(const std::string& path);
    // Keeps a copy of the frame just drawn (before the swap), so that it can still be saved after
    // the swap, when the run ends between frames. False headless.
    static bool KeepFrame();
    // Writes the last kept frame as PNG. False when none was kept.
    static bool SaveKeptFrame(const std::string& path);
    // Reads the last drawn frame as RGB rows, top row first. False headless.
    static bool ReadPixels(std::vector<unsigned char>& rgb, int& width, int& height);

    // What the last frame drew. Headless frames draw nothing: the lists are worked out from the
    // scene as it is when this is first asked for after a frame.
    static const FrameStats& lastFrame();

    // A picture of one object tree, as if its root were shown whatever its own active flag (its
    // children's flags count): seen along `viewDirection` from far enough to fit the whole tree,
    // lit by a plain key light, on a transparent background. RGBA rows, top row first. False
    // headless or when the tree draws nothing.
    static bool RenderPicture(engine::GameObject& root, int width, int height,
                              std::vector<unsigned char>& rgba,
                              engine::Vector3 viewDirection = engine::Vector3(-0.72f, -0.24f, -0.65f),
                              float fieldOfView = 28);
};

}  // namespace render

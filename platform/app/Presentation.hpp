#pragma once
// The app's one seam to the presentation modules (renderer, UI, audio, input): start-up,
// events, scripted input, screenshots and shut-down.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace app {

class Presentation {
  public:
    // Asks for the GL context the renderer draws with; call it before creating the window.
    static void RequestContext(int width, int height);
    static void Initialize(SDL_Window* windowOrNull, SDL_GLContext gl, int width, int height);
    static void Shutdown();
    static void ProcessEvent(const SDL_Event& e);
    static void InjectKey(const std::string& key, bool down);
    static void InjectAxis(const std::string& axis, float value);
    static void InjectTilt(float value);
    static bool Click(const std::string& objectName);
    // The screenshot is the last frame kept: keep each frame before its swap, save at the end.
    static void KeepFrame();
    static bool SaveScreenshot(const std::string& path);
    static void SetDataDir(const std::filesystem::path& dir);
    static const std::filesystem::path& DataDir();
};

}  // namespace app

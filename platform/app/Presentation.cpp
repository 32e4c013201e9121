#include "platform/app/Presentation.hpp"

#include <epoxy/gl.h>

#include "platform/engine/Log.hpp"
#include "platform/engine/Runtime.hpp"

namespace app {
namespace {
SDL_Window* g_window = nullptr;
std::filesystem::path g_dataDir;

// Until the renderer draws the scene, a window shows a cleared frame.
class ClearFrame : public engine::System {
public:
    int Order() const override { return 50; }
    void Render() override {
        if (!g_window) return;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(g_window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.45f, 0.62f, 0.85f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};
ClearFrame g_clear;
}  // namespace

void Presentation::Initialize(SDL_Window* window, SDL_GLContext, int, int) {
    g_window = window;
    engine::Runtime::AddSystem(&g_clear);
}

void Presentation::Shutdown() {
    engine::Runtime::RemoveSystem(&g_clear);
    g_window = nullptr;
}

void Presentation::ProcessEvent(const SDL_Event&) {}
void Presentation::InjectKey(const std::string&, bool) {}
void Presentation::InjectAxis(const std::string&, float) {}
void Presentation::InjectTilt(float) {}
bool Presentation::Click(const std::string&) { return false; }
bool Presentation::SaveScreenshot(const std::string&) { return false; }
void Presentation::SetDataDir(const std::filesystem::path& dir) { g_dataDir = dir; }
const std::filesystem::path& Presentation::DataDir() { return g_dataDir; }

}  // namespace app

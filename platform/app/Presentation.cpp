#include "platform/app/Presentation.hpp"

#include <epoxy/gl.h>

#include "platform/audio/Audio.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"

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

void Presentation::Initialize(SDL_Window* window, SDL_GLContext gl, int, int) {
    g_window = window;
    engine::Runtime::AddSystem(&g_clear);
    input::Input::Initialize();
    ui::UI::Initialize(window, gl);
    audio::Audio::Initialize(window != nullptr);
}

void Presentation::Shutdown() {
    audio::Audio::Shutdown();
    ui::UI::Shutdown();
    input::Input::Shutdown();
    engine::Runtime::RemoveSystem(&g_clear);
    g_window = nullptr;
}

void Presentation::ProcessEvent(const SDL_Event& e) {
    ui::UI::ProcessEvent(e);
    input::Input::ProcessEvent(e);
}
void Presentation::InjectKey(const std::string& key, bool down) { input::Input::InjectKey(key, down); }
void Presentation::InjectAxis(const std::string& axis, float value) { input::Input::InjectAxis(axis, value); }
void Presentation::InjectTilt(float value) { input::Input::InjectTilt(value); }
bool Presentation::Click(const std::string& objectName) { return ui::UI::ClickObject(objectName); }
bool Presentation::SaveScreenshot(const std::string&) { return false; }
void Presentation::SetDataDir(const std::filesystem::path& dir) { g_dataDir = dir; }
const std::filesystem::path& Presentation::DataDir() { return g_dataDir; }

}  // namespace app

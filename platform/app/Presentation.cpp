/*
 * Passes each call on to the renderer, input, UI or audio module, and keeps the data folder for
 * the rest of the app. Initialize and Shutdown bracket the use of the modules, while the folder is
 * held apart from them and outlives a Shutdown.
 */
#include "platform/app/Presentation.hpp"

#include "platform/audio/Audio.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/ui/UI.hpp"

namespace app {
namespace {
SDL_Window* g_window = nullptr;
std::filesystem::path g_dataDir;
}  // namespace

void Presentation::RequestContext(int width, int height) {
    render::Graphics::RequestContext(width, height);
}

// A null window also means no sound device: audio then runs on frame time alone.
void Presentation::Initialize(SDL_Window* window, SDL_GLContext gl, int width, int height) {
    g_window = window;
    render::Graphics::Initialize(window, width, height);
    input::Input::Initialize();
    ui::UI::Initialize(window, gl);
    audio::Audio::Initialize(window != nullptr);
}

// Takes the modules down in the reverse of the order Initialize brought them up.
void Presentation::Shutdown() {
    audio::Audio::Shutdown();
    ui::UI::Shutdown();
    input::Input::Shutdown();
    render::Graphics::Shutdown();
    g_window = nullptr;
}

// The UI gets each event ahead of the input module.
void Presentation::ProcessEvent(const SDL_Event& e) {
    ui::UI::ProcessEvent(e);
    input::Input::ProcessEvent(e);
}
void Presentation::InjectKey(const std::string& key, bool down) {
    input::Input::InjectKey(key, down);
}
void Presentation::InjectAxis(const std::string& axis, float value) {
    input::Input::InjectAxis(axis, value);
}
void Presentation::InjectTilt(float value) {
    input::Input::InjectTilt(value);
}
bool Presentation::Click(const std::string& objectName) {
    return ui::UI::ClickObject(objectName);
}
void Presentation::KeepFrame() {
    render::Graphics::KeepFrame();
}
bool Presentation::SaveScreenshot(const std::string& path) {
    return render::Graphics::SaveKeptFrame(path);
}
void Presentation::SetDataDir(const std::filesystem::path& dir) {
    g_dataDir = dir;
}
// A reference to the stored path, empty until SetDataDir; a later SetDataDir changes what the
// holder sees.
const std::filesystem::path& Presentation::DataDir() {
    return g_dataDir;
}

}  // namespace app

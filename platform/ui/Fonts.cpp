#include "platform/ui/Fonts.hpp"

#include <imgui.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/engine/Log.hpp"

namespace ui {

namespace {
constexpr std::array<float, 5> kSizes{18, 28, 40, 60, 88};
struct FontState {
    bool wanted = false;  // Load was called: the faces go in when first needed
    bool loaded = false;
    std::array<ImFont*, kSizes.size()> regular{};
    std::array<ImFont*, kSizes.size()> bold{};
} g_fonts;

// Every text the game shows is plain ASCII: the atlas holds only those glyphs (half the
// bytes of ImGui's default Latin-1 set).
const ImWchar kGlyphs[] = {0x0020, 0x007E, 0};

std::string FontPath(const char* file) {
    return std::string(TR_ASSETS_DIR) + "/fonts/" + file;
}
}  // namespace

bool Fonts::Load() {
    Unload();
    if (!ImGui::GetCurrentContext()) return false;
    g_fonts.wanted = true;
    // Only regular files: a named pipe there would hang the font loader.
    return std::filesystem::is_regular_file(FontPath("DejaVuSans.ttf")) &&
           std::filesystem::is_regular_file(FontPath("DejaVuSans-Bold.ttf"));
}

bool Fonts::Build() {
    if (g_fonts.loaded) return true;
    if (!g_fonts.wanted || !ImGui::GetCurrentContext()) return false;
    ImGuiIO& io = ImGui::GetIO();
    std::string reg = FontPath("DejaVuSans.ttf"), bold = FontPath("DejaVuSans-Bold.ttf");
    bool ok = std::filesystem::exists(reg) && std::filesystem::exists(bold);
    if (ok) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        for (size_t i = 0; i < kSizes.size(); ++i) {
            g_fonts.regular[i] = io.Fonts->AddFontFromFileTTF(reg.c_str(), kSizes[i], &cfg, kGlyphs);
            g_fonts.bold[i] = io.Fonts->AddFontFromFileTTF(bold.c_str(), kSizes[i], &cfg, kGlyphs);
            ok = ok && g_fonts.regular[i] && g_fonts.bold[i];
        }
    }
    if (!ok) {
        engine::Log::Warning("UI: the bundled fonts are missing from " + FontPath("") +
                             "; using ImGui's own font");
        io.Fonts->Clear();
        ImFont* f = io.Fonts->AddFontDefault();
        g_fonts.regular.fill(f);
        g_fonts.bold.fill(f);
    }
    io.FontDefault = g_fonts.regular[0];
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the atlas, one byte a pixel
    // Each size held its own copy of the face's file (about 0.7 MB); the glyphs are built now.
    io.Fonts->ClearInputData();
    g_fonts.loaded = true;
    return true;
}

void Fonts::Unload() {
    g_fonts = {};
}

bool Fonts::loaded() {
    return g_fonts.loaded && ImGui::GetCurrentContext();
}

ImFont* Fonts::Pick(float pixels, bool bold) {
    if (!loaded() && !Build()) return nullptr;
    auto& faces = bold ? g_fonts.bold : g_fonts.regular;
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] >= pixels) return faces[i];
    return faces.back();
}

float Fonts::Measure(std::string_view text, float pixels, bool bold) {
    if (text.empty()) return 0;
    if (ImFont* f = Pick(pixels, bold))
        return f->CalcTextSizeA(pixels, 1e9f, 0, text.data(), text.data() + text.size()).x;
    // No atlas: count code points at an average advance of the bundled face.
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n * pixels * (bold ? 0.62f : 0.56f);
}

}  // namespace ui

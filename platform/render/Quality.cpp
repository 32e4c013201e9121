/*
 * Keeps one process-wide quality level as an index into a fixed table and tells listeners when it
 * changes.
 */
#include "platform/render/Quality.hpp"

#include <algorithm>

namespace render {
namespace {
int g_level = 2;
}

engine::Event<int> Quality::OnLevelChanged;

const std::vector<QualityLevel>& Quality::Levels() {
    static const std::vector<QualityLevel> levels = {
        {"Low", false, 0, 2, 0.35f, 0.6f, 0.4f},
        {"Medium", true, 50, 4, 0.7f, 0.8f, 0.7f},
        {"High", true, 90, 8, 1.0f, 1.0f, 1.0f},
    };
    return levels;
}

// Out-of-range levels are clamped, so 7 becomes 2. The level is stored before the event is raised,
// so listeners calling Current see the new one.
void Quality::SetLevel(int level) {
    level = std::clamp(level, 0, static_cast<int>(Levels().size()) - 1);
    if (level == g_level) return;
    g_level = level;
    OnLevelChanged.Raise(level);
}

int Quality::GetLevel() {
    return g_level;
}
const QualityLevel& Quality::Current() {
    return Levels()[g_level];
}

std::vector<std::string> Quality::Names() {
    std::vector<std::string> out;
    for (auto& l : Levels()) out.push_back(l.name);
    return out;
}

}  // namespace render

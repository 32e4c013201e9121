/*
 * Loads the build settings on the first call and returns that same constant object afterwards.
 */
#include "platform/services/BuildSettings.hpp"

#include "platform/engine/Resources.hpp"

namespace services {
const BuildSettings& BuildSettings::Get() {
    static const BuildSettings s = [] {
        auto loaded = engine::Resources::Load<BuildSettings>("build-settings");
        return loaded ? *loaded : BuildSettings{};
    }();
    return s;
}
}  // namespace services

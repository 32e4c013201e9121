#pragma once
// The ad services' build settings (SDK key, app token, ad unit identifiers, service names), read
// from one settings file, assets/build-settings.json, never from code. They are never logged.
#include <string>

#include "platform/engine/Reflect.hpp"

namespace services {

struct BuildSettings {
    std::string sdkKey;
    std::string attributionAppToken;
    std::string rewardedAdUnitId;
    std::string mrecAdUnitId;
    ENGINE_REFLECT(sdkKey, attributionAppToken, rewardedAdUnitId, mrecAdUnitId)

    // The settings file's values; empty strings when it is missing or malformed.
    static const BuildSettings& Get();
};

}  // namespace services

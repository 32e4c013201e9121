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
    std::string adPlatformName;            // the ad-mediation service's own name, for analytics
    std::string attributionRevenueSource;  // the attribution service's source name for it
    std::string consentPartnerName;        // the attribution service's partner for the markets consent
    ENGINE_REFLECT(sdkKey, attributionAppToken, rewardedAdUnitId, mrecAdUnitId, adPlatformName,
                   attributionRevenueSource, consentPartnerName)

    // The settings file's values; empty strings when it is missing or malformed.
    static const BuildSettings& Get();
};

}  // namespace services

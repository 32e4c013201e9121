#pragma once
// The ad stand-in with a rewarded video ready: it starts at once, loads at once, every load fills
// and a video plays for one second, then rewards.
#include "game/ads/KL_AdHandler.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/Analytics.hpp"

namespace testsupport {

inline services::AdNetworkSettings ReadyAdSettings() {
    services::AdNetworkSettings settings;
    settings.startDelay = 0;
    settings.loadLatency = 0;
    settings.fillRate = 1;
    settings.videoLength = 1;
    settings.outcome = "reward";
    return settings;
}

// Configures the stand-in, starts the game's ad service and steps `frames` frames, enough for a
// video to load (0 leaves the loading to the frames the test runs itself).
inline KL_AdHandler* StartAds(const services::AdNetworkSettings& settings = ReadyAdSettings(),
                              int frames = 3) {
    services::AdMediation::Configure(settings);
    KL_AdHandler* ads = KL_AdHandler::Instance();
    ads->Init();
    services::Analytics::JoinWorkers();
    engine::Runtime::RunFrames(frames);
    return ads;
}

}  // namespace testsupport

/*
 * Loads the design values on demand and derives checked views from them: the traffic layer as a
 * number, the clip names as one list and a list of problems. Problems are logged after a
 * successful load, but the settings are handed out all the same.
 */
#include "game/data/KL_KorvelProperties.hpp"

#include <bit>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

// The pointer stays owned by `instance_`, so callers should not keep it across Unload.
KL_KorvelProperties* KL_KorvelProperties::Instance() {
    if (!instance_) {
        instance_ = engine::Resources::Load<KL_KorvelProperties>("KL_KorvelProperties");
        if (instance_)
            for (auto& p : instance_->Problems()) engine::Log::Error("KL_KorvelProperties: " + p);
    }
    return instance_.get();
}

void KL_KorvelProperties::Unload() {
    instance_.reset();
}

int KL_KorvelProperties::TrafficLayer() const {
    // With one bit set, the count of trailing zeros is the layer number: mask 256 gives 8. Masks 0
    // and 384 (two bits) give -1.
    if (std::popcount(trafficCarsLayer) != 1) return -1;
    return std::countr_zero(trafficCarsLayer);
}

std::vector<std::string> KL_KorvelProperties::ClipNames() const {
    std::vector<std::string> names(mainMenuClips.begin(), mainMenuClips.end());
    names.insert(names.end(), gameplayClips.begin(), gameplayClips.end());
    for (const std::string* s :
         {&winAudioClip, &buttonClickAudioClip, &nearMissAudioClip, &labelSlideAudioClip,
          &countingPointsAudioClip, &bombTimerAudioClip, &hornClip, &sirenAudioClip})
        names.push_back(*s);
    // Only empty names go; a clip used in two fields is listed twice.
    std::erase_if(names, [](const std::string& s) { return s.empty(); });
    return names;
}

std::vector<std::string> KL_KorvelProperties::Problems() const {
    std::vector<std::string> out;
    if (TrafficLayer() < 0) out.push_back("trafficCarsLayer must hold exactly one layer");
    if (!endlessTrafficInfo) out.push_back("endlessTrafficInfo is missing");
    if (_minimumSpeedForGainScore < 0 || _minimumSpeedForHighSpeed < 0 || _minimumCollisionForGameOver < 0)
        out.push_back("speed and crash thresholds must not be negative");
    if (_totalDistanceMoneyMP < 0 || _totalNearMissMoneyMP < 0 || _totalOverspeedMoneyMP < 0 ||
        _totalOppositeDirectionMP < 0)
        out.push_back("coin rates must not be negative");
    return out;
}

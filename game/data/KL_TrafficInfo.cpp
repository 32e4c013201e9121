#include "game/data/KL_TrafficInfo.hpp"

#include <cmath>

std::vector<std::string> KL_TrafficInfo::PoolNames() const {
    std::vector<std::string> names;
    if (trafficCars.empty()) return names;
    int k = maxCarsInScene / static_cast<int>(trafficCars.size());
    if (k < 0) k = 0;
    names.reserve(trafficCars.size() * static_cast<size_t>(k + 1));
    for (const auto& n : trafficCars)
        for (int i = 0; i <= k; ++i) names.push_back(n);
    return names;
}

float KL_TrafficInfo::SpeedFactor(float playerSpeedKmh) const {
    if (!(minMaxStartRangeSpeedAnchor > 0) || !std::isfinite(playerSpeedKmh)) return 1.0f;
    float s = playerSpeedKmh / minMaxStartRangeSpeedAnchor;
    return s < 1.0f ? 1.0f : s;
}

KL_TrafficInfo::Window KL_TrafficInfo::PlacementWindow(int lane, float speedFactor, bool isJustStarted) const {
    float base = isJustStarted ? minStartRange / 3.0f : speedFactor * minStartRange;
    float far = isJustStarted ? 0.5f * maxStartRange : speedFactor * maxStartRange;
    // The two lanes at the left start twice as far out.
    return {lane <= 1 ? 2.0f * base : base, far};
}

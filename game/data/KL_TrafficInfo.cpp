/*
 * Turns a traffic table's raw numbers into what a race needs. CheckRead bounds the table at load,
 * PoolNames spreads the cars over the names, and the result of SpeedFactor is meant to be passed
 * to PlacementWindow.
 */
#include "game/data/KL_TrafficInfo.hpp"

#include <algorithm>
#include <cmath>

void KL_TrafficInfo::CheckRead(const std::string& path) const {
    const std::string at = path.empty() ? "" : path + ".";
    if (maxCarsInScene < 0 || maxCarsInScene > kMaxCarsInScene)
        engine::json_io::Fail(at + "maxCarsInScene", "must be from 0 to " + std::to_string(kMaxCarsInScene) +
                                                         ", found " + std::to_string(maxCarsInScene));
    if (trafficCars.size() > static_cast<size_t>(kMaxCarsInScene))
        engine::json_io::Fail(at + "trafficCars", "more than " + std::to_string(kMaxCarsInScene) + " names");
}

std::vector<std::string> KL_TrafficInfo::PoolNames() const {
    std::vector<std::string> names;
    if (trafficCars.empty()) return names;
    // The cap is applied here too, so a table that never went through CheckRead still gives a
    // bounded list.
    const int cars = std::min(maxCarsInScene, kMaxCarsInScene);
    // With 15 cars and 4 names k is 3, so each name appears 4 times and the list has 16 entries.
    int k = cars / static_cast<int>(trafficCars.size());
    if (k < 0) k = 0;
    names.reserve(trafficCars.size() * static_cast<size_t>(k + 1));
    for (const auto& n : trafficCars)
        for (int i = 0; i <= k; ++i) names.push_back(n);
    return names;
}

float KL_TrafficInfo::SpeedFactor(float playerSpeedKmh) const {
    // The negated test also catches a NaN anchor, which a plain <= 0 would let through.
    if (!(minMaxStartRangeSpeedAnchor > 0) || !std::isfinite(playerSpeedKmh)) return 1.0f;
    float s = playerSpeedKmh / minMaxStartRangeSpeedAnchor;
    return s < 1.0f ? 1.0f : s;
}

KL_TrafficInfo::Window KL_TrafficInfo::PlacementWindow(int lane, float speedFactor,
                                                       bool isJustStarted) const {
    // At the start speedFactor is ignored: with the defaults, lane 2 gets about 83 to 200 m and
    // lane 0 about 167 to 200 m.
    float base = isJustStarted ? minStartRange / 3.0f : speedFactor * minStartRange;
    float far = isJustStarted ? 0.5f * maxStartRange : speedFactor * maxStartRange;
    // The two lanes at the left start twice as far out.
    return {lane <= 1 ? 2.0f * base : base, far};
}

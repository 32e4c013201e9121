/*
 * Swaps the race's finish line for the tunnel's own when the level's distance ends inside a
 * tunnel.
 */
#include "game/effects/KL_HDTunnelCalc.hpp"

#include <cmath>
#include <cstdint>

#include "game/data/KL_API.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"

bool KL_HDTunnelCalc::FinishInTunnel(float f, int roadLen, int tunnelStart, int tunnelLength) {
    // A road without a length has no repeats to find a tunnel in.
    if (roadLen <= 0 || !std::isfinite(f)) return false;
    const float repeats = std::floor(f / static_cast<float>(roadLen));
    // Converting a float outside the 32-bit range to an integer is undefined, so such distances
    // are refused first.
    if (!(repeats > -2147483648.0f && repeats < 2147483648.0f)) return false;
    const int64_t k = static_cast<int32_t>(repeats);
    // With roadLen 1000, start 318 and length 82, f = 2350 gives k = 2 and s = 2318; 2350 lies
    // between 2318 and 2400, so it is inside.
    const int64_t s = static_cast<int64_t>(roadLen) * k + tunnelStart;
    return static_cast<float>(s) < f && f < static_cast<float>(s + tunnelLength);
}

void KL_HDTunnelCalc::Start() {
    // Hidden before any early return, so races that keep their usual finish never show it.
    if (auto* tunnel = replaceTunnel.Get()) tunnel->SetActive(false);
    if (KL_API::IsEndlessMode()) return;
    if (KL_LevelDef::GetCurrentLevel().IsBonusLevel) return;
    const float f = KL_LevelDef::GetCurrentLevel().DistanceKM * 1000.0f;
    if (!FinishInTunnel(f, RoadLen, TunnelStartDistZ, TunnelLengthZ)) return;
    if (!replaceTunnel) return;
    if (auto* race = KL_GamePlayHandler::Instance()) race->finishLine = replaceTunnel;
}

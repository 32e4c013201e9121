#pragma once
// The project's layers. Traffic cars (root and children alike) are on the traffic layer, so the
// crash test and the near-miss rays agree; their trigger boxes are on "TrafficCarVolume".
inline constexpr int kLayerPlayer = 8;
inline constexpr int kLayerTraffic = 9;
inline constexpr int kLayerNoTrafficCrash = 10;  // never crashes a traffic car
inline constexpr int kLayerNoShake = 11;         // never shakes the race camera
inline constexpr int kLayerTrafficCarVolume = 12;
inline constexpr int kLayerRoad = 13;
inline constexpr int kLayerBarrier = 14;

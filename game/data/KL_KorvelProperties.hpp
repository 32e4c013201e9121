#pragma once
// The game's design values ("KL_KorvelProperties" in the resources): score and speed thresholds,
// coin rates, switches, sounds, the traffic layer and the endless traffic table.
// Sounds are clip names from the sound definitions; templates are resource paths.
#include <memory>
#include <string>
#include <vector>

#include "game/data/KL_TrafficInfo.hpp"
#include "platform/engine/Layers.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Reflect.hpp"

class KL_KorvelProperties {
  public:
    int _minimumSpeedForGainScore = 80;    // km/h: score grows and near misses count
    int _minimumSpeedForHighSpeed = 100;   // km/h: high-speed time counts
    int _minimumCollisionForGameOver = 4;  // crash threshold (see the near-miss and crash rules)
    engine::Color _defaultBodyColor{0.5f, 0.5f, 0.5f, 1};
    bool _tiltCamera = true;
    float _totalDistanceMoneyMP = 360;     // coins per km
    float _totalNearMissMoneyMP = 30;      // coins per near miss
    float _totalOverspeedMoneyMP = 20;     // coins per second at high speed
    float _totalOppositeDirectionMP = 30;  // coins per second in the oncoming lanes
    bool _1MMoneyForTesting = false;
    bool _freeAds = false;
    bool _openEndless = false;
    std::vector<std::string> selectablePlayerCars;
    std::vector<std::string> upgradableWheels;
    std::string explosionEffect;
    std::vector<std::string> mainMenuClips;
    std::vector<std::string> gameplayClips;
    std::string winAudioClip;
    std::string buttonClickAudioClip;
    std::string nearMissAudioClip;
    std::string labelSlideAudioClip;
    std::string countingPointsAudioClip;
    std::string bombTimerAudioClip;
    std::string hornClip;
    std::string sirenAudioClip;
    engine::LayerMask trafficCarsLayer = 0;  // exactly one layer: the traffic cars'
    engine::LayerMask trafficCarsLayerUnhit = 0;
    std::shared_ptr<KL_TrafficInfo> endlessTrafficInfo;

    ENGINE_REFLECT(_minimumSpeedForGainScore, _minimumSpeedForHighSpeed, _minimumCollisionForGameOver,
                   _defaultBodyColor, _tiltCamera, _totalDistanceMoneyMP, _totalNearMissMoneyMP,
                   _totalOverspeedMoneyMP, _totalOppositeDirectionMP, _1MMoneyForTesting, _freeAds,
                   _openEndless, selectablePlayerCars, upgradableWheels, explosionEffect, mainMenuClips,
                   gameplayClips, winAudioClip, buttonClickAudioClip, nearMissAudioClip, labelSlideAudioClip,
                   countingPointsAudioClip, bombTimerAudioClip, hornClip, sirenAudioClip, trafficCarsLayer,
                   trafficCarsLayerUnhit, endlessTrafficInfo)

    // Loads the settings; while they are missing every call tries again.
    static KL_KorvelProperties* Instance();
    static void Unload();

    // The layer number of `trafficCarsLayer`, or -1 unless the mask holds exactly one layer.
    int TrafficLayer() const;
    // Every clip name the settings use, in field order (empty names skipped).
    std::vector<std::string> ClipNames() const;
    std::vector<std::string> Problems() const;

  private:
    static inline std::shared_ptr<KL_KorvelProperties> instance_;
};

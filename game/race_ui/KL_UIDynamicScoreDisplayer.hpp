#pragma once
// The near-miss popups: a ring of ten "+N" labels under this object, the newest one fully shown
// for lifeTime seconds, shifted left or right by the side the traffic car was passed on, each
// with the near-miss sound.
#include <array>
#include <cstdint>

#include "game/player/KL_NearMissSide.hpp"
#include "platform/engine/Engine.hpp"

class KL_PlayerHandler;

namespace ui {
class Text;
}
namespace audio {
class AudioSource;
}

class KL_UIDynamicScoreDisplayer : public engine::SceneInstance<KL_UIDynamicScoreDisplayer> {
  public:
    using Side = KL_NearMissSide;
    static constexpr int kRingSize = 10;
    static constexpr float kSideOffset = 75;

    // The displayer of the loaded scene, looked up again once the cached one is gone.

    engine::Ref<ui::Text> scoreText;
    std::array<engine::Ref<ui::Text>, kRingSize> scoreTexts{};
    int32_t index = 0;
    float lifeTime = 1.0f;
    float timer = 0;
    engine::Vector3 defPos{0};
    engine::Ref<audio::AudioSource> nearMissSound;

    void KL_PlayerHandler_OnNearMiss(KL_PlayerHandler* player, int32_t score, Side side);
    void DisplayScore(int32_t score, float offset);
    // Whether the ring was built (it needs an active label under this object at scene start).
    bool hasRing() const { return ringBuilt_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    engine::Subscription nearMissSubscription_;
    bool ringBuilt_ = false;
};

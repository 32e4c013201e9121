#pragma once
// The race HUD: score, speed number and dial, distance, time left (time passed in endless
// races), combo, level, distance progress, damage and bomb bars, and the four sliding popups
// (combo, high speed, opposite direction, bomb). Shown while a player car races, hidden at the
// end of the race. Reads the race, never changes it.
#include <array>

#include "platform/engine/Engine.hpp"

class KL_PlayerHandler;
class KL_UISpeedometer;

namespace ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace ui

class KL_UIGameplayPanel : public engine::Component {
  public:
    // How far left a hidden popup waits (canvas units) and how fast popups slide (per second).
    static constexpr float kHiddenOffset = 500;
    static constexpr float kSlideRate = 5;

    engine::Ref<KL_PlayerHandler> player;
    engine::Ref<engine::GameObject> content;
    engine::Ref<ui::Text> levelInfo;
    engine::Ref<ui::Text> score;
    engine::Ref<ui::Text> timeLeft;
    engine::Ref<ui::Text> timeLeftTitle;
    engine::Ref<ui::Text> combo;
    engine::Ref<engine::GameObject> finishLine;
    engine::Ref<engine::GameObject> bonusLevel;
    engine::Ref<ui::Slider> distancePercentage;
    engine::Ref<ui::Text> bonusLevelTimer;
    engine::Ref<KL_UISpeedometer> speedometer;
    engine::Ref<ui::Text> speed;
    engine::Ref<ui::Text> distance;
    engine::Ref<ui::Text> highSpeed;
    engine::Ref<ui::Text> oppositeDirection;
    engine::Ref<ui::Slider> damageSlider;
    engine::Ref<ui::Slider> bombSlider;
    engine::Ref<ui::Image> comboMImage;
    engine::Vector2 comboDefPos{0};
    engine::Ref<ui::Image> highSpeedImage;
    engine::Vector2 highSpeedDefPos{0};
    engine::Ref<ui::Image> oppositeDirectionImage;
    engine::Vector2 oppositeDirectionDefPos{0};
    engine::Ref<ui::Image> timeAttackImage;
    engine::Ref<ui::RectTransform> bombRect;
    engine::Vector2 bombDefPos{0};
    bool isBonusLevel = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void PlayerSpawned(KL_PlayerHandler* p);
    void PlayerFinished();
    // The race's mode is Bomb (false without a race controller).
    static bool BombRace();
    std::array<engine::Subscription, 3> subscriptions_;
};

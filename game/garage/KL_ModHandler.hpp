#pragma once
// The mods panel: level labels and stat bars of the shown car, the class views and their
// buttons, the showroom camera's controls and the decal slot that decal buttons paint.
#include "platform/engine/AnimationCurve.hpp"
#include "platform/engine/Engine.hpp"

namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
class KL_ModApplier;
class KL_PlayerHandler;

class KL_ModHandler : public engine::SceneInstance<KL_ModHandler> {
  public:
    engine::Ref<KL_ModApplier> currentApplier;
    engine::Ref<KL_PlayerHandler> currentPlayerHandler;
    engine::Ref<engine::GameObject> upgradesClass;
    engine::Ref<ui::Button> upgradeButton;
    engine::Color orgButtonColor = engine::Color(1, 1, 1, 1);
    engine::Ref<ui::Text> engineUpgradeLevel, handlingUpgradeLevel, brakeUpgradeLevel, nosUpgradeLevel,
        speedUpgradeLevel;
    engine::AnimationCurve engineInterpolation = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve brakeInterpolation = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve speedInterpolation = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<ui::Slider> engine, handling, brake, speed;

    // The panel, looked up in the scene when the cached one is gone.
    static KL_ModHandler* Instance();

    void ChooseClass(engine::GameObject* activeClass);
    void CheckButtonColors(ui::Button* activeButton);
    void ActivateUpgrade();
    void ToggleAutoRotation(bool state);
    void SetHorizontal(float hor);
    void SetVertical(float ver);
    void SetDecalIndex(int index);

    // The stat bars' fills (0..1) from the shown car's values.
    float EngineBar(float maxTorque, float additionalTorque) const;
    float BrakeBar(float brakeTorque) const;
    float SpeedBar(float topSpeedKmh) const;
    static float HandlingBar(float distance);

    void Update() override;
};

#pragma once
// The car's on-screen controls: gas, brake, steering buttons (or tilt) and handbrake, read into
// the car package's mobile input record every frame, with the game's nitro burst in between:
// a charge gives nosTime seconds of full throttle and boost unless the player brakes.
#include "platform/engine/Engine.hpp"

class KL_NitrosButtonHandler;
class VehicleTouchButton;
namespace ui {
class Image;
}

class VehicleTouchControls : public engine::Component {
  public:
    engine::Ref<VehicleTouchButton> gasButton;
    engine::Ref<VehicleTouchButton> brakeButton;
    engine::Ref<VehicleTouchButton> leftButton;
    engine::Ref<VehicleTouchButton> rightButton;
    engine::Ref<VehicleTouchButton> handbrakeButton;
    // Shown with the on-screen steering layout, hidden for tilt.
    engine::Ref<engine::GameObject> steeringButtons;

    engine::Ref<KL_NitrosButtonHandler> NOSButton;
    engine::Ref<ui::Image> NosFill;
    float boostInput = 1;
    bool canUseNos = false;
    float nosTime = 5;
    float currentNosTimer = 0;

    // What this frame handed to the car.
    float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0;

    void NOSClick();
    // The keyboard's and pad's nitro: a stored charge starts a burst; with none it does nothing
    // (a video charge is asked for on screen only).
    void SpendCharge();
    void OnNitroVideoResult(bool res);

    void Update() override;
    void OnDisable() override;

    ENGINE_MESSAGES(engine::Msg("NOSClick", &VehicleTouchControls::NOSClick))

  private:
    void StartBurst();
};

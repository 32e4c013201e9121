#pragma once
// The nitro button: shows the stored charges, offers a video when none is left, and points a hand
// at itself on the fifth level. The menu uses the same button as an offer of two charges for a
// rewarded video.
#include "game/race_ui/VehicleTouchButton.hpp"

namespace ui {
class Text;
}

class KL_NitrosButtonHandler : public VehicleTouchButton {
  public:
    bool IsInGamePlay = true;
    engine::Ref<engine::GameObject> WatchAdIcon;
    engine::Ref<engine::GameObject> NOSEffect;
    engine::Ref<engine::GameObject> hand;       // optional
    engine::Ref<ui::Text> CurrentNitrosAmount;  // optional

    static constexpr int kHandLevelIndex = 4;
    static constexpr float kHandDelay = 2;

    void UpdateButton();
    void OnRaceStarted();
    engine::Coroutine EnableHand();
    void DisableHandIfExists();
    void WatchRVForNitros();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    ENGINE_MESSAGES(engine::Msg("UpdateButton", &KL_NitrosButtonHandler::UpdateButton),
                    engine::Msg("DisableHandIfExists", &KL_NitrosButtonHandler::DisableHandIfExists),
                    engine::Msg("WatchRVForNitros", &KL_NitrosButtonHandler::WatchRVForNitros))

  private:
    engine::Subscription raceStartedSubscription_;
};

#pragma once
// The in-race pause panel: shows itself and stops time and sound when the race pauses, hides and
// resumes when it goes on; resume, restart, main menu, options and camera change buttons.
#include "platform/engine/Engine.hpp"

class KL_UIOptionsHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> pausedMenu;
    engine::Ref<engine::GameObject> pausedButtons;
    engine::Ref<engine::GameObject> optionsMenu;
    engine::Ref<engine::GameObject> restartButton;

    void ResumeGame();
    void RestartGame();
    void MainMenu();
    void OptionsMenu(bool open);
    void ChangeCamera();

    void OnPaused();
    void OnResumed();

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Subscription pausedSubscription_;
    engine::Subscription resumedSubscription_;
};

#pragma once
// The first scene's one behaviour: starts the time service, picks the tutorial race on the very
// first run or the main menu after it, starts the ad service, and loads that scene behind the bar.
#include "platform/engine/Engine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

class KL_AdHandler;

class KL_Loading : public engine::Component {
  public:
    // Both optional: a missing bar or label is skipped.
    engine::Ref<ui::Image> LoadingBarFill;
    engine::Ref<ui::Text> progressText;

    static constexpr int kMainMenuScene = 1;
    static constexpr int kTutorialScene = 2;
    static constexpr int kTutorialCarIndex = 13;

    void Start() override;
    // Starts the ad service, then loads the scene with activation held until the load is ready.
    engine::Coroutine LoadSceneAsync(int buildIndex);
    // Puts a load's progress on the bar and the label; true once the scene may activate.
    bool ShowProgress(float progress);

  private:
    // The ad service this run has started, so a second pass through this scene never starts it twice.
    static inline engine::Ref<KL_AdHandler> startedAds_;
};

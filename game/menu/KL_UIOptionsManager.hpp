#pragma once
// The options panel: steering type, graphics quality, draw distance, master and music volume.
// Every change is stored at once and announced through OnOptionsChanged.
#include "platform/engine/Engine.hpp"

namespace ui {
class Toggle;
class Slider;
}  // namespace ui

class KL_UIOptionsManager : public engine::SceneInstance<KL_UIOptionsManager> {
  public:
    using OptionsChanged = std::function<void()>;

    engine::Ref<ui::Toggle> touch, tilt, joystick;
    engine::Ref<ui::Toggle> low, med, high;
    engine::Ref<ui::Slider> drawDistance, masterVolume, musicVolume;
    static inline engine::Event<> OnOptionsChanged;

    void SetControllerType(ui::Toggle* toggle);
    void SetQuality(ui::Toggle* toggle);
    void SetDrawDistance(ui::Slider* slider);
    void SetMasterVolume(ui::Slider* slider);
    void SetMusicVolume(ui::Slider* slider);
    void OnUpdate();
    void QuitGame();

    void OnEnable() override;

  private:
    static void Raise();
};

// Applies the stored draw distance and volumes at start and after every options change.
class KL_QualitySettingsApplier : public engine::SceneInstance<KL_QualitySettingsApplier> {
  public:
    void Check();
    void OptionsManager_OnOptionsChanged() { Check(); }

    void Start() override { Check(); }
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Subscription optionsSubscription_;
    engine::Subscription hooksSubscription_;
};

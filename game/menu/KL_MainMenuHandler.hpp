#pragma once
// The main menu's controller: brings time and sound back, plays the menu music, keeps one
// inactive copy of every catalogue car in the showroom and shows the selected one, opens the
// first panel, answers the menu's buttons (browse, buy, videos, panels) and starts the next race.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/KL_PlayerCars.hpp"
#include "game/menu/MenuPanelSet.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/engine/Engine.hpp"

class KL_PlayerHandler;
class KL_ModApplier;

namespace audio {
class AudioSource;
}
namespace ui {
class Slider;
class Text;
}  // namespace ui
namespace vehicle {
class CarController;
}

// The panels of MenuPanelSet are the controller's own fields.
class KL_MainMenuHandler : public engine::SceneInstance<KL_MainMenuHandler>,
                           public MenuPanelSet,
                           public MenuLink {
  public:
    // Every showroom car stands at this object's position and rotation.
    engine::Ref<engine::GameObject> carSpawnLocation;
    // One showroom car per catalogue record, in catalogue order.
    std::vector<engine::Ref<engine::GameObject>> createdCars;
    engine::Ref<vehicle::CarController> currentCar;
    engine::Ref<KL_PlayerHandler> currentPlayerHandler;
    engine::Ref<KL_ModApplier> currentApplier;
    int32_t carIndex = 0;
    engine::Ref<engine::GameObject> optionsMenu;
    engine::Ref<engine::GameObject> sceneSelectionMenu;
    engine::Ref<engine::GameObject> modeSelectionMenu;
    engine::Ref<engine::GameObject> missionSelectionMenu;
    // The lock over the endless entry while endless races are closed, and the entry's text.
    engine::Ref<engine::GameObject> lockedItem;
    engine::Ref<ui::Text> textToUnlock;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<ui::Slider> loadingBar;
    std::shared_ptr<engine::AsyncOperation> async;
    engine::Ref<engine::GameObject> buyCarButton;
    engine::Ref<engine::GameObject> selectCarButton;
    engine::Ref<engine::GameObject> watchRVButton;
    engine::Ref<engine::GameObject> levelUnlockButton;
    engine::Ref<engine::GameObject> modCarPanel;
    engine::Ref<engine::GameObject> upgradeCarButton;  // optional
    engine::Ref<ui::Text> currency;
    engine::Ref<ui::Text> levelBtnText;
    engine::Ref<ui::Text> levelToPlayMission;
    engine::Ref<ui::Text> vehicleNameText;  // optional
    engine::Ref<ui::Text> bestScoreOneWay, bestScoreTwoWay, bestScoreTimeLeft, bestScoreBomb;
    // The race scenes the races rotate through, by name; at least one.
    std::vector<std::string> scenes;
    int32_t currentSceneIdx = 0;
    engine::Ref<audio::AudioSource> mainMenuSoundtrack;

    // The menu's controller; null outside the menu scene.

    void CreateCars();
    void SpawnCar() override;
    void EnableMenu(engine::GameObject* panel);
    void HandleShowOfferToPlayer();
    KL_PlayerCars::Cars GetCurrentCarDetails() const override;
    int32_t GetCurrentCarIndex() const { return carIndex; }
    void SetCurrentCarIndex(int32_t index) override;
    void BuyCar();
    void WatchRvForCar();
    void SelectCar();
    void PositiveCarIndex();
    void NegativeCarIndex();
    void SelectScene(const std::string& sceneName);
    void TryStartRaceOrShowUnderpowered(bool endless);
    void StartRace(bool endless) override;
    void QuitGame();

    // Inside a player action: when it cannot be saved, the showroom shows the car it shows now
    // as stored again.
    void ShowStoredIfUndone() override;

    // What the screens over the menu ask of it.
    void PickCar(int32_t index) override { carIndex = index; }
    void EnableCarSelection() override { EnableMenu(carSelectionMenu.Get()); }
    engine::GameObject* ShowroomCar(int index) const override;
    engine::Ref<KL_ModApplier> CurrentApplier() const override { return currentApplier; }
    engine::Ref<KL_PlayerHandler> CurrentPlayerHandler() const override { return currentPlayerHandler; }

    void Awake() override;
    void Update() override;
};

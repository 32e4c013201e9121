#pragma once
// The race scene's controller: picks the race (tutorial, stored level or endless), spawns the
// selected car, counts down, turns the car's win or loss into the end of the race, offers the
// revive, stores the best score and leaves the scene. Raises the eight race events.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/race/KL_LevelDef.hpp"
#include "game/race/RaceFacts.hpp"
#include "platform/engine/Engine.hpp"

class KL_PlayerHandler;

namespace audio {
class AudioSource;
}
namespace ui {
class Slider;
}

class KL_GamePlayHandler : public engine::SceneInstance<KL_GamePlayHandler>, public RaceFacts {
  public:
    // The scene's controller, looked up again once the cached one is gone; null outside races.

    // The level record of this race; never null after the creation step.
    KL_LevelDef::LevelSettings* currentLevel = nullptr;
    DayOrNight dayOrNight = DayOrNight::Day;
    Mode mode = Mode::OneWay;
    engine::Ref<engine::GameObject> spawnLocation;
    engine::Ref<engine::GameObject> finishLine;
    engine::Ref<engine::GameObject> gameplayTutorial;
    // Set by the scene to race that car instead of the catalogue's; set by SpawnCar to the new car.
    engine::Ref<KL_PlayerHandler> player;
    int32_t selectedCarIndex = 0;
    bool gameStarted = false;
    bool paused = false;
    float minimumSpeed = 0;
    bool isEndlessMode = false;
    bool isTutorial = false;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<ui::Slider> loadingBar;
    std::shared_ptr<engine::AsyncOperation> async;
    engine::Ref<audio::AudioSource> gameplaySoundtrack;

    void SpawnCar();
    engine::Coroutine StartRaceDelayed();
    void StartRaceAfterTutorial();
    engine::Coroutine CheckDayTime();
    void PlayerWon(KL_PlayerHandler* player, const std::array<int, 4>& scores);
    void PlayerLose(KL_PlayerHandler* player);
    void PlayerRevive();
    engine::Coroutine FinishRaceDelayed(float delayTime);
    engine::Coroutine WaitAndDo(float time, std::function<void()> action);
    void FinishRace();
    void MainMenu();
    void RestartGame();
    void Paused();

    // Starts before the traffic pool (which needs the spawned car) and after the tunnel finish swap.
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // A revive reaches the race's screens and traffic through these, set by the game-over panel
    // and the traffic pool when they wake: the first hides the lose screen before the car comes
    // back, the second clears the road after.
    static inline std::function<void()> hideLoseContent;
    static inline std::function<void()> clearTraffic;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    ENGINE_MESSAGES(engine::Msg("PlayerRevive", &KL_GamePlayHandler::PlayerRevive),
                    engine::Msg("MainMenu", &KL_GamePlayHandler::MainMenu),
                    engine::Msg("RestartGame", &KL_GamePlayHandler::RestartGame),
                    engine::Msg("Paused", &KL_GamePlayHandler::Paused))

  private:
    engine::Subscription tutorialSubscription_;
    bool reviveAsked_ = false;  // a revive video is on screen; its answer counts once
};

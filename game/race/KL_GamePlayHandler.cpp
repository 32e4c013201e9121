/*
 * Runs one race from scene load to exit. Awake picks the level, the car index and the mode from
 * stored values; Start then spawns the car and begins the countdown, at once or when the tutorial
 * ends. The countdown hands over control and sets gameStarted, which a win or a loss clears and a
 * revive sets again. Waiting steps run as coroutines and look the car up again afterwards, since
 * it may be gone by then. Other parts of the race follow along through the static events raised
 * here.
 */
#include "game/race/KL_GamePlayHandler.hpp"

#include <cmath>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Time.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/engine/Math.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Vehicles.hpp"

using prefs::PlayerPrefs;

namespace {

// A stored volume in 0..1; anything that is not a number counts as the default.
float StoredVolume(std::string_view key, float fallback) {
    float v = PlayerPrefs::GetFloat(key, fallback);
    // Infinities keep their direction, so plus infinity is 1 and minus infinity is 0. A NaN has to
    // be caught before the clamp, which would let it through.
    if (!std::isfinite(v)) return std::isnan(v) ? fallback : (v > 0 ? 1.0f : 0.0f);
    return std::clamp(v, 0.0f, 1.0f);
}

audio::AudioClipPtr ClipNamed(const std::string& name) {
    return name.empty() ? nullptr : audio::Clips::Get(name);
}

// A copy of the template the controller was built from, registered as the player's vehicle, not
// controllable, engine running. Null (with an error line) when there is no car to copy.
engine::GameObject* SpawnPlayerCar(vehicle::CarController* templateCar, const engine::Vector3& pos,
                                   const engine::Quaternion& rot) {
    auto* car = vehicle::Vehicles::Spawn(templateCar, pos, rot, true, false, true);
    return car ? car->gameObject() : nullptr;
}

}  // namespace

void KL_GamePlayHandler::Awake() {
    // The time scale and the listener settings are static, not part of this object, so they are
    // set afresh for each race. Volume starts at 0 because Update fades it in.
    engine::Time::SetTimeScale(1);
    audio::AudioListener::volume = 0;
    audio::AudioListener::pause = false;
    gameStarted = false;

    auto* props = KL_KorvelProperties::Instance();
    if (props && !props->gameplayClips.empty()) {
        // This relies on Range leaving out its upper bound: with three clips it gives 0, 1 or 2.
        int i = engine::Random::Range(0, static_cast<int>(props->gameplayClips.size()));
        gameplaySoundtrack =
            KL_CreateAudioSource::NewAudioSource(gameObject(), "GamePlay Soundtrack", 0, 0, 0.35f,
                                                 ClipNamed(props->gameplayClips[i]), true, true, false);
        if (auto* src = gameplaySoundtrack.Get()) {
            // The stored music volume replaces the 0.35 passed at creation, which remains only as
            // the default. Ignoring the listener's pause lets the music play on while other sounds
            // are paused.
            src->volume = StoredVolume("MusicVolume", 0.35f);
            src->ignoreListenerPause = true;
        }
    }

    // Zero means that the tutorial has not been raced yet.
    if (PlayerPrefs::GetInt(KL_Consts::IS_TUTORIAL_LEVEL, 0) != 0) {
        currentLevel = &KL_LevelDef::GetCurrentLevel();
        isEndlessMode = KL_API::IsEndlessMode();
        isTutorial = false;
    } else {
        auto* table = KL_LevelDef::Instance();
        // Without a level table GetCurrentLevel gives a fallback record, so currentLevel is set on
        // both paths and later code uses it without a null test.
        currentLevel = table ? &table->tutorialLevel : &KL_LevelDef::GetCurrentLevel();
        isEndlessMode = false;
        isTutorial = true;
        // The mark is stored as the tutorial is set up, not when it is finished, so the next race
        // is a normal one even if this one is left early.
        PlayerPrefs::SetInt(KL_Consts::IS_TUTORIAL_LEVEL, 1);
    }

    selectedCarIndex = PlayerPrefs::GetInt(KL_Consts::SELECTED_CAR, 0);
    // A stored index outside the catalogue races the first car.
    auto* cars = KL_PlayerCars::Instance();
    int count = cars ? static_cast<int>(cars->cars.size()) : 0;
    // With an empty catalogue the index is 0 as well, which is still no valid entry; SpawnCar
    // therefore checks the range again before it uses it.
    if (selectedCarIndex < 0 || selectedCarIndex >= count) selectedCarIndex = 0;
    mode = static_cast<Mode>(currentLevel->mode);
}

void KL_GamePlayHandler::Start() {
    SpawnCar();
    // A tutorial race in a scene without a tutorial object falls through to the ordinary
    // countdown, as nothing would ever report the tutorial finished.
    if (gameplayTutorial && isTutorial) {
        gameplayTutorial->SetActive(true);
        // The callback holds a reference that can be tested, not a bare this, so an event after
        // the controller is gone does nothing.
        tutorialSubscription_ = onTutorialFinished.Listen([ref = engine::Ref<KL_GamePlayHandler>(this)] {
            if (auto* self = ref.Get()) self->StartRaceAfterTutorial();
        });
    } else {
        StartCoroutine(StartRaceDelayed());
    }
}

void KL_GamePlayHandler::OnDestroy() {
    tutorialSubscription_.Reset();
}

// Dropping the subscription keeps a second tutorial-finished event from starting a second
// countdown.
void KL_GamePlayHandler::StartRaceAfterTutorial() {
    StartCoroutine(StartRaceDelayed());
    tutorialSubscription_.Reset();
}

void KL_GamePlayHandler::SpawnCar() {
    // The scene's own car, else the catalogue's template for the selected car.
    engine::Prefab sceneTemplate;
    engine::GameObject* spawned = nullptr;
    engine::Vector3 pos = spawnLocation ? spawnLocation->transform().position() : engine::Vector3(0);
    engine::Quaternion rot =
        spawnLocation ? spawnLocation->transform().rotation() : engine::Quaternion(1, 0, 0, 0);
    if (auto* scenePlayer = player.Get()) {
        spawned = SpawnPlayerCar(scenePlayer->GetComponent<vehicle::CarController>(), pos, rot);
    } else {
        auto* cars = KL_PlayerCars::Instance();
        if (cars && selectedCarIndex >= 0 && selectedCarIndex < static_cast<int>(cars->cars.size())) {
            auto prefab =
                engine::Resources::LoadPrefab("Player Vehicles/" + cars->cars[selectedCarIndex].playerCar);
            if (prefab)
                spawned = SpawnPlayerCar(prefab.GetComponent<vehicle::CarController>(), pos, rot);
            else
                engine::Log::Error("No car template \"Player Vehicles/" +
                                   cars->cars[selectedCarIndex].playerCar + "\"");
        }
    }
    // A spawned car without a KL_PlayerHandler counts as no car. Returning here leaves the stored
    // token and rented drive unused, and the empty player makes StartRaceDelayed stop after its
    // wait.
    KL_PlayerHandler* p = spawned ? spawned->GetComponent<KL_PlayerHandler>() : nullptr;
    if (!p) {
        engine::Log::Error("The race has no player car to spawn");
        player.Reset();
        return;
    }
    player = p;

    if (auto* car = p->CarController())
        if (auto* driver = car->driver.Get()) driver->SetActive(true);

    p->isEndlessMode = isEndlessMode;
    p->isBonusLevel = currentLevel->IsBonusLevel;
    p->isTutorial = isTutorial;

    // The extra-time token and the rented drive this race uses are saved together.
    prefs::Transaction save;
    if (isEndlessMode) {
        p->timeLeft = 0;
    } else {
        p->timeLeft = static_cast<float>(currentLevel->InitialSeconds);
        p->targetDistance = currentLevel->DistanceKM;
        if (finishLine && !p->isBonusLevel) {
            finishLine->SetActive(true);
            // The line is moved from where the scene placed it, along its own forward axis: a
            // DistanceKM of 2.5 moves it 2500 units, and the spawn point's z is added on top.
            auto& t = finishLine->transform();
            t.SetPosition(t.position() + t.forward() * (p->targetDistance * 1000.0f) +
                          engine::Vector3(0, 0, pos.z));
        }
        // Being inside this branch, the token is not spent in an endless race, which has no time
        // limit to extend.
        if (KL_API::UseExtraTime()) {
            p->timeLeft += 30;
            // A token that stays stored gives no time this race.
            prefs::Transaction::OnUndo([player = engine::Ref<KL_PlayerHandler>(p)] {
                // If the save is undone, a limit raised from 60 to 90 seconds goes back to 60. The
                // car is tested first because it may no longer exist.
                if (auto* q = player.Get()) q->timeLeft -= 30;
            });
        }
    }

    // Every spawn of a rented car uses a drive, owned or not, endless or not.
    if (KL_API::GetAvailableRentsVehicle(selectedCarIndex) >= 1) KL_API::UseRentedVehicle(selectedCarIndex);
    // The commit comes after both uses, so neither the token nor the drive is stored without the
    // other.
    save.Commit();
    if (auto* time = KL_Time::Instance()) time->SessionGameplayRunTimes += 1;
    p->canCrash = true;
    // The car rolls along the world's z axis before the player has control: a minimumSpeed of 70
    // gives a velocity of 40.
    if (auto* rb = p->Rigid()) rb->SetVelocity(engine::Vector3(0, 0, minimumSpeed / 1.75f));
    if (auto* car = p->CarController()) vehicle::Vehicles::LoadStats(car);
    StartCoroutine(CheckDayTime());
    // Raised last, so listeners get a car whose time, target distance, speed and tuning are
    // already set. Only the beams may still follow, from CheckDayTime.
    OnPlayerSpawned.Raise(p);
}

engine::Coroutine KL_GamePlayHandler::CheckDayTime() {
    // dayOrNight is read after this wait, so a value written between the spawn and the next fixed
    // step still decides the beams.
    co_await engine::WaitForFixedUpdate{};
    if (auto* p = player.Get())
        if (auto* car = p->CarController()) car->lowBeamHeadLightsOn = dayOrNight == DayOrNight::Night;
}

engine::Coroutine KL_GamePlayHandler::StartRaceDelayed() {
    OnCountDownStarted.Raise();
    co_await engine::WaitForSeconds{4};
    // A car that crashed during the countdown has ended its race: nothing starts again.
    auto* p = player.Get();
    if (!p || p->crashed) co_return;
    // The flag and the control switch are set before the event, so its listeners see a race that
    // is already running.
    gameStarted = true;
    if (auto* car = p->CarController()) vehicle::Vehicles::SetControl(car, true);
    OnRaceStarted.Raise();
}

void KL_GamePlayHandler::Update() {
    if (async && !async->isDone())
        if (auto* bar = loadingBar.Get()) bar->SetValue(async->progress());

    // The fade begins half a second after loading and moves by the frame time, so reaching a
    // stored volume of 0.6 from silence takes about 0.6 seconds. A pause holds it where it is.
    if (audio::AudioListener::volume < 1 && !paused && engine::Time::timeSinceLevelLoad() > 0.5f) {
        float target = StoredVolume(KL_Consts::SOUND_VOLUME, 1.0f);
        float step = engine::Time::deltaTime();
        float v = audio::AudioListener::volume;
        // The last step lands exactly on the target; adding a full step would overshoot and make
        // the volume swing around it.
        if (std::abs(target - v) <= step)
            v = target;
        else
            v += target > v ? step : -step;
        audio::AudioListener::volume = v;
    }
}

void KL_GamePlayHandler::PlayerWon(KL_PlayerHandler* p, const std::array<int, 4>& scores) {
    gameStarted = false;
    auto* props = KL_KorvelProperties::Instance();
    if (props && !props->winAudioClip.empty()) {
        if (auto* src =
                KL_CreateAudioSource::NewAudioSource(gameObject(), "Complete sfx", 0, 0, 0.35f,
                                                     ClipNamed(props->winAudioClip), false, true, true)) {
            src->volume = StoredVolume("MusicVolume", 0.35f);
            src->ignoreListenerPause = true;
        }
    }
    if (auto* line = finishLine.Get()) {
        if (auto* particles = line->transform().Find("Particles"))
            if (auto* ps = particles->gameObject()->GetComponent<render::ParticleSystem>()) ps->Play();
        OnPlayerPassedFinishLine.Raise(p);
    }
    // The stored index moves on before OnPlayerWon, so a listener that reads it gets the next
    // level, while currentLevel still points to the one just raced.
    if (!isEndlessMode && !isTutorial) KL_LevelDef::AdvanceLevel();
    OnPlayerWon.Raise(p, scores);
    StartCoroutine(FinishRaceDelayed(1.0f));
}

engine::Coroutine KL_GamePlayHandler::FinishRaceDelayed(float delayTime) {
    // Real time is used so that a slowed or stopped time scale cannot hold back the storing of the
    // score.
    co_await engine::WaitForSecondsRealtime{delayTime};
    FinishRace();
}

void KL_GamePlayHandler::FinishRace() {
    std::string_view key;
    switch (mode) {
        case Mode::OneWay:
            key = "bestScoreOneWay";
            break;
        case Mode::TwoWay:
            key = "bestScoreTwoWay";
            break;
        case Mode::Bomb:
            key = "bestScoreBomb";
            break;
        // The mode is cast from level data, so it may be a value with no name here; such a race
        // stores no score.
        default:
            return;
    }
    // The score is read now, after the delay, and not when the win was reported. One too large for
    // an int is stored as the largest int.
    auto* p = player.Get();
    if (!p) return;
    // Every win replaces the stored score, a lower one too.
    PlayerPrefs::SetInt(key, engine::mathf::SaturateToInt(p->score));
}

void KL_GamePlayHandler::PlayerLose(KL_PlayerHandler* p) {
    gameStarted = false;
    // A failed tutorial returns to the menu after a second and does not raise OnPlayerDied.
    if (isTutorial) {
        StartCoroutine(WaitAndDo(1.0f, [ref = engine::Ref<KL_GamePlayHandler>(this)] {
            if (auto* self = ref.Get()) self->MainMenu();
        }));
        return;
    }
    OnPlayerDied.Raise(p);
}

engine::Coroutine KL_GamePlayHandler::WaitAndDo(float time, std::function<void()> action) {
    co_await engine::WaitForSeconds{time};
    if (action) action();
}

void KL_GamePlayHandler::PlayerRevive() {
    auto* ads = KL_AdHandler::Instance();
    // Presses while the revive video is on screen change nothing. A video closed early never
    // answers, so the latch holds only while a video plays: the button works again after it.
    if (!ads || (reviveAsked_ && services::AdMediation::IsShowingVideo())) return;
    // Set before the call, so that an answer arriving while WatchReward is still running can clear
    // it.
    reviveAsked_ = true;
    // A revive only for a car that has ended its race.
    ads->WatchReward(reward_answer::For(this, [](KL_GamePlayHandler& self, bool isReward) {
        // Cleared for a refusal too, before any early return, so the player can ask again.
        self.reviveAsked_ = false;
        if (!isReward) return;
        auto* p = self.player.Get();
        if (!p || !p->crashed) return;
        if (hideLoseContent) hideLoseContent();
        p->Revive();
        if (clearTraffic) clearTraffic();
        // The race resumes at once, with no countdown, and OnPlayerSpawned is raised again for the
        // same car. Its listeners must cope with more than one call per race.
        self.gameStarted = true;
        OnPlayerSpawned.Raise(p);
    }));
}

void KL_GamePlayHandler::MainMenu() {
    // One load at a time: presses while it runs change nothing.
    if (async && !async->isDone()) return;
    if (auto* screen = loadingScreen.Get()) screen->SetActive(true);
    // Keeping the operation lets Update feed its progress to the loading bar, and lets the test
    // above turn away further presses.
    async = engine::SceneManager::LoadSceneAsync(1);
}

void KL_GamePlayHandler::RestartGame() {
    // The spawn has already used up a rented drive: a car that is not owned and had one drive left
    // now has none and goes to the menu, while one that had two can race again.
    if (!KL_API::OwnedVehicle(selectedCarIndex) && KL_API::GetAvailableRentsVehicle(selectedCarIndex) <= 0) {
        MainMenu();
        return;
    }
    // Reloading runs Awake again, so the level and the car are picked anew from the stored values.
    engine::SceneManager::LoadScene(engine::SceneManager::activeBuildIndex());
}

void KL_GamePlayHandler::Paused() {
    bool was = paused;
    // The flag flips before either event, so listeners read the new state. The time scale is not
    // touched here.
    paused = !paused;
    if (was)
        OnResumed.Raise();
    else
        OnPaused.Raise();
}

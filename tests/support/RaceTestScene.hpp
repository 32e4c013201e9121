#pragma once
// A small race scene for the race tests: a controller, a spawn point, a finish line with its
// particles, a loading screen and the test player car under every catalogue name: it stays where
// the test places it and reads the speed the test gives it.
#include <string>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "tests/support/RaceCarFixture.hpp"

namespace race_test {

constexpr double kFrame = 1.0 / 60.0;

inline void FreshState() {
    engine::Runtime::Reset();
    engine::SceneManager::ClearRegistry();
    engine::Resources::ClearTemplates();
    prefs::PlayerPrefs::UseInMemory();
    prefs::PlayerPrefs::DeleteAll();
    KL_LevelDef::Unload();
    engine::Time::SetTimeScale(1);
    audio::AudioListener::volume = 1;
    audio::AudioListener::pause = false;
    race_car::RegisterCars();
    // Level races unless a test asks for the tutorial.
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
}

struct Scene {
    KL_GamePlayHandler* gph = nullptr;
    engine::GameObject* spawn = nullptr;
    engine::GameObject* finish = nullptr;
    engine::GameObject* particles = nullptr;
    engine::GameObject* loading = nullptr;
    KL_PlayerHandler* player() const { return gph->player.Get(); }
};

struct SceneOptions {
    bool finishLine = true;
    bool particles = true;
    bool tutorialOverlay = false;
    float spawnZ = 0;
    KL_GamePlayHandler::DayOrNight dayOrNight = KL_GamePlayHandler::DayOrNight::Day;
};

// Builds the scene; its creation steps run at once, its start steps at the next frame.
inline Scene Build(const SceneOptions& o = {}) {
    Scene s;
    engine::ConstructionScope scope;
    s.spawn = engine::CreateGameObject("Spawn Point");
    s.spawn->transform().SetPosition(engine::Vector3(0, 0.5f, o.spawnZ));
    if (o.finishLine) {
        s.finish = engine::CreateGameObject("Finish Line");
        s.finish->SetActive(false);
        if (o.particles) {
            s.particles = engine::CreateGameObject("Particles", &s.finish->transform());
            s.particles->AddComponent<render::ParticleSystem>();
        }
    }
    s.loading = engine::CreateGameObject("Loading Screen");
    s.loading->SetActive(false);
    engine::GameObject* tut = nullptr;
    if (o.tutorialOverlay) {
        tut = engine::CreateGameObject("Tutorial Overlay");
        tut->SetActive(false);
    }
    auto* go = engine::CreateGameObject("Race Controller");
    s.gph = go->AddComponent<KL_GamePlayHandler>();
    s.gph->spawnLocation = s.spawn;
    s.gph->finishLine = s.finish;
    s.gph->loadingScreen = s.loading;
    s.gph->gameplayTutorial = tut;
    s.gph->dayOrNight = o.dayOrNight;
    return s;
}

// Runs frames until the countdown has ended and the race runs.
inline void RunCountdown(Scene& s) {
    for (int i = 0; i < 400 && !s.gph->gameStarted; ++i) engine::Runtime::Frame(kFrame);
}

// A race of `mode` built and run past its countdown.
inline Scene RunningRace(KL_GamePlayHandler::Mode mode = KL_GamePlayHandler::Mode::OneWay) {
    Scene s = Build();
    s.gph->mode = mode;
    RunCountdown(s);
    return s;
}

}  // namespace race_test

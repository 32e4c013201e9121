// The race scenes (tutorial, day, night, dusk) and the player car templates.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/content/Content.hpp"
#include "game/content/CrashEffects.hpp"
#include "game/content/OptionsPause.hpp"
#include "game/content/PlayerCarTemplates.hpp"
#include "game/content/RaceEffects.hpp"
#include "game/content/RaceInterface.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/content/TrafficContent.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/Layers.hpp"
#include "game/player/KL_CarCamera.hpp"
#include "game/player/KL_CarCameraShake.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/player/KL_VehicleHooks.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/RaceKeys.hpp"
#include "platform/app/App.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/Vehicles.hpp"

using engine::GameObject;
using engine::Vector3;

namespace content {

namespace {

// How the last race went, for the summary: set by the race events, which outlive the scenes.
struct RaceOutcome {
    // Cleared at each player spawn and set by the win event. RaceState reads it only once the
    // player's crashed flag is set, to tell a won race from a lost one.
    bool won = false;
};
RaceOutcome& Outcome() {
    static RaceOutcome o;
    return o;
}

// Sky, fog and ambient light: night races are dark with a close fog, dusk keeps a warm haze.
void ApplyLook(const RaceSceneOptions& o) {
    using render::RenderSettings;
    const bool night = o.dayOrNight == KL_GamePlayHandler::DayOrNight::Night;
    if (night)
        RenderSettings::ApplyNight();
    else
        RenderSettings::ApplyDay();
    // Set after the preset, so the scene's own sky colour stays whatever the preset chose.
    RenderSettings::skyColor = o.skyColor;
    // Dusk is recognised by its light: a night scene whose sun is brighter than 0.4 gets the haze,
    // and one at exactly 0.4 stays plain night. The fog is a darker, redder copy of the sky, so a
    // sky of (0.5, 0.4, 0.4) gives a fog of (0.4, 0.28, 0.3).
    if (night && o.sunIntensity > 0.4f) {
        const engine::Color& s = o.skyColor;
        RenderSettings::fogColor = engine::Color(s.r * 0.8f, s.g * 0.7f, s.b * 0.75f, 1);
        RenderSettings::ambientLight = engine::Color(0.3f, 0.24f, 0.24f, 1);
        RenderSettings::fogEndDistance = 340;
    }
}

void BuildCamera(const RaceSceneOptions& o) {
    ApplyLook(o);
    // The race camera rig: the rig follows the car, its shake child trembles, the camera sits on it.
    auto* rig = engine::CreateGameObject("Race Camera");
    // The same 3.2 up and 7.5 back as RaceChaseCamera's default offset, here measured from the
    // origin.
    rig->transform().SetPosition(Vector3(0, 3.2f, -7.5f));
    rig->AddComponent<KL_CarCamera>();
    auto* shake = engine::CreateGameObject("Camera Shake", &rig->transform());
    shake->AddComponent<KL_CarCameraShake>();
    auto* cam = engine::CreateGameObject("Main Camera", &shake->transform());
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<render::Camera>();
    c->farClipPlane = 600;
    c->fieldOfView = 50;
    c->backgroundColor = o.skyColor;
    cam->AddComponent<audio::AudioListener>();

    auto* sun = engine::CreateGameObject("Sun");
    sun->transform().SetEulerAngles(Vector3(50, -30, 0));
    auto* l = sun->AddComponent<render::Light>(render::LightType::Directional);
    l->intensity = o.sunIntensity;
    l->color = o.sunColor;
}

// A full-screen overlay with a progress bar, hidden until the race leaves for the menu.
engine::GameObject* BuildLoadingScreen(KL_GamePlayHandler& gph) {
    auto* canvasGo = engine::CreateGameObject("Race Canvas");
    canvasGo->AddComponent<ui::RectTransform>();
    auto* canvas = canvasGo->AddComponent<ui::Canvas>();
    canvas->sortingOrder = 100;

    auto* screen = engine::CreateGameObject("Loading Screen", &canvasGo->transform());
    auto* srt = screen->AddComponent<ui::RectTransform>();
    srt->anchorMin = {0, 0};
    srt->anchorMax = {1, 1};
    srt->sizeDelta = {0, 0};
    auto* label = engine::CreateGameObject("Loading Text", &screen->transform());
    auto* lrt = label->AddComponent<ui::RectTransform>();
    lrt->sizeDelta = {400, 60};
    lrt->SetAnchoredPosition({0, 60});
    label->AddComponent<ui::Text>()->text = "Loading...";

    auto* bar = engine::CreateGameObject("Loading Bar", &screen->transform());
    auto* brt = bar->AddComponent<ui::RectTransform>();
    brt->sizeDelta = {600, 24};
    auto* fill = engine::CreateGameObject("Fill", &bar->transform());
    auto* frt = fill->AddComponent<ui::RectTransform>();
    // Both anchors sit on the bar's left edge with no width, so the bar starts empty but at full
    // height.
    frt->anchorMin = {0, 0};
    frt->anchorMax = {0, 1};
    frt->sizeDelta = {0, 0};
    auto* slider = bar->AddComponent<ui::Slider>();
    slider->fillRect = frt;
    screen->SetActive(false);

    gph.loadingScreen = screen;
    gph.loadingBar = slider;
    return canvasGo;
}

}  // namespace

// The order matters: the finish line comes first because the road and the controller both keep a
// pointer to it, and the controller comes before the interface, whose builders take it by
// reference. The scene callbacks ignore the returned controller.
KL_GamePlayHandler* BuildRaceScene(const RaceSceneOptions& o) {
    auto* spawn = engine::CreateGameObject("Spawn Point");
    spawn->transform().SetPosition(Vector3(kLaneX[2], 0.6f, 0));

    // Placed at z 0 facing along the road; the controller moves it the race's distance ahead.
    auto* finish = engine::CreateGameObject("Finish Line");
    auto* particlesGo = engine::CreateGameObject("Particles", &finish->transform());
    particlesGo->transform().SetLocalPosition(Vector3(0, 4, 0));
    auto* particles = particlesGo->AddComponent<render::ParticleSystem>();
    // A single two-second burst that waits to be played. The tunnel's finish line repeats these
    // settings, so change both together.
    particles->playOnAwake = false;
    particles->looping = false;
    particles->duration = 2;
    particles->startColor = engine::Color(1, 0.85f, 0.2f, 1);
    finish->SetActive(false);

    RoadWorldOptions road;
    road.twoWay = o.twoWay;
    road.finishLine = finish;
    BuildRoadWorld(road);

    BuildCamera(o);

    auto* controllerGo = engine::CreateGameObject("Race Controller");
    auto* gph = controllerGo->AddComponent<KL_GamePlayHandler>();
    gph->spawnLocation = spawn;
    gph->finishLine = finish;
    gph->dayOrNight = o.dayOrNight;
    gph->minimumSpeed = o.minimumSpeed;
    AddRaceEffects(o.twoWay);
    // Built before the rest of the interface because it creates the canvas the next three builders
    // fill. That also makes the loading screen an early child, which is why it has to be moved to
    // the end afterwards.
    engine::GameObject* canvas = BuildLoadingScreen(*gph);
    BuildRaceHud(*gph, *canvas);
    BuildRaceControlsAndResults(*gph, *canvas);
    BuildPausePanel(*gph, *canvas);
    controllerGo->AddComponent<RaceKeys>();
    // The loading screen covers everything else on the canvas.
    gph->loadingScreen->transform().SetAsLastSibling();
    return gph;
}

void RegisterRaceContent() {
    RegisterPlayerCarTemplates();
    RegisterCrashEffects();
    // The car package's sounds, steering and knocks, the game's way.
    KL_VehicleHooks::Install();

    // The player's car reads the default controls: keys, gamepad and scripted input alike.
    vehicle::Vehicles::inputSource = [](const vehicle::CarController&) {
        using input::Input;
        // The car argument is ignored, so each car that reads this source gets the same controls.
        // Throttle and brake are held to 0 to 1: an axis at -0.3 counts as a released pedal.
        vehicle::CarInputs in;
        in.throttle = std::clamp(Input::GetAxis("Throttle"), 0.0f, 1.0f);
        in.brake = std::clamp(Input::GetAxis("Brake"), 0.0f, 1.0f);
        // The raw axis: the car package smooths its steering input itself.
        in.steer = std::clamp(Input::GetAxisRaw("Horizontal"), -1.0f, 1.0f);
        in.handbrake = Input::GetButton("Jump") ? 1.0f : 0.0f;
        // No boost straight from the nitro key: it spends a stored charge on the race controls.
        return in;
    };

    for (const auto& scene : RaceScenes()) {
        RaceSceneOptions o = scene.options;
        // Only stores the builder; the scene is made when the callback runs. The callback keeps
        // its own copy of the options and copies them again inside, because a captured value is
        // const there.
        engine::SceneManager::Register(scene.buildIndex, scene.name, [o] {
            RaceSceneOptions options = o;
            // Asked on each load, not at registration, so the road follows the level current at
            // that moment and overrides the twoWay of the scene's own options.
            options.twoWay = LevelIsTwoWay();
            BuildRaceScene(options);
        });
    }

    // Guards against a second call: subscribing twice would add the crash feedback twice to each
    // spawned car. The scenes, the input source and the summary provider are set again on each
    // call.
    static bool subscribed = false;
    if (!subscribed) {
        subscribed = true;
        KL_GamePlayHandler::OnPlayerSpawned.Subscribe([](KL_PlayerHandler* p) {
            // Cleared even when the spawned player is null, so an earlier win cannot carry over
            // into the next race.
            Outcome().won = false;
            if (p) AddCrashFeedback(*p->gameObject());
        });
        KL_GamePlayHandler::OnPlayerWon.Subscribe(
            [](KL_PlayerHandler*, const std::array<int, 4>&) { Outcome().won = true; });
    }
    app::App::SetSummaryProvider([](nlohmann::json& j) { AddRaceRecord(j); });
}

// The crashed flag is tested before gameStarted and stands for the end of the race, won or lost.
// With it set, Outcome decides between the two; with it clear, the answer is racing or waiting
// even if a win was already recorded. No controller or no player also reads as waiting.
std::string RaceState() {
    auto* gph = KL_GamePlayHandler::Instance();
    auto* p = gph ? gph->player.Get() : nullptr;
    if (!p) return "waiting";
    if (p->crashed) return Outcome().won ? "won" : "lost";
    return gph->gameStarted ? "racing" : "waiting";
}

// Leaves the summary untouched when there is no player, and otherwise replaces its race entry. The
// player is reached through the controller, so gph cannot be null past the check.
void AddRaceRecord(nlohmann::json& j) {
    auto* gph = KL_GamePlayHandler::Instance();
    auto* p = gph ? gph->player.Get() : nullptr;
    if (!p) return;
    nlohmann::json r;
    r["state"] = RaceState();
    r["distance"] = p->distance;
    r["targetDistance"] = p->targetDistance;
    r["score"] = p->score;
    r["timeLeft"] = p->timeLeft;
    r["speed"] = p->speed;
    r["nearMisses"] = p->nearMisses;
    r["combo"] = p->combo;
    r["maxCombo"] = p->maxCombo;
    r["highSpeedTotal"] = p->highSpeedTotal;
    r["opposideDirectionTotal"] = p->opposideDirectionTotal;
    r["bombHealth"] = p->bombHealth;
    r["crashed"] = p->crashed;
    r["coins"] = KL_API::GetCurrency();
    // Written as the enumerator's number, so reordering the modes changes what the summary says.
    r["mode"] = static_cast<int>(gph->mode);
    r["endless"] = gph->isEndlessMode;
    r["tutorial"] = gph->isTutorial;
    r["bonus"] = p->isBonusLevel;
    j["race"] = r;
}

}  // namespace content

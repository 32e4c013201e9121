// The first scene: a title screen with the loading bar, while the time and ad services start and
// the tutorial race or the menu loads behind it.
#include "game/ads/CrashReportInit.hpp"
#include "game/content/Content.hpp"
#include "game/content/UiKit.hpp"
#include "game/menu/KL_Loading.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

using engine::Color;
using engine::GameObject;
using ui::Vector2;

namespace content {
namespace anchor = kit::anchor;
namespace {

constexpr Color kNight{0.05f, 0.07f, 0.12f, 1};
constexpr Color kAsphalt{0.16f, 0.17f, 0.2f, 1};

// The title screen is a picture: nothing on it takes the pointer.
ui::Image* Fill(ui::RectTransform* rect, Color color, ui::Sprite sprite = ui::Sprite::Solid()) {
    return kit::Fill(rect->gameObject(), color, sprite, false);
}

ui::Text* Label(ui::RectTransform* rect, const char* text, float size, Color color, bool bold) {
    return kit::Label(rect->gameObject(), text, size, color, kit::TextLook{bold, Color(0, 0, 0, 0.6f)});
}

// The road across the lower part of the screen: asphalt, edge lines and dashed lane marks.
void BuildRoad(GameObject* screen) {
    // Anchored from the left to the right bottom corner, so the road spans any screen width. A
    // height of 220 centred at 110 covers 0 to 220, and the edge lines lie just inside.
    Fill(kit::Place(screen, "Road", {0, 0}, {1, 0}, {0, 110}, {0, 220}), kAsphalt);
    Fill(kit::Place(screen, "Road Edge Top", {0, 0}, {1, 0}, {0, 214}, {0, 6}), Color(0.9f, 0.9f, 0.9f, 1));
    Fill(kit::Place(screen, "Road Edge Bottom", {0, 0}, {1, 0}, {0, 6}, {0, 6}), Color(0.9f, 0.9f, 0.9f, 1));
    // Marks at heights 73 and 146 split the road into three nearly equal lanes.
    for (int lane = 1; lane <= 2; ++lane) {
        for (int dash = 0; dash < 9; ++dash) {
            // Nine dashes from -600 to 600 about the centre, each 70 long with a gap of 80 to the
            // next.
            float x = -600 + dash * 150.0f;
            Fill(kit::PlaceAt(screen, "Lane Mark", anchor::kBottom, {x, lane * 73.0f}, {70, 5}),
                 Color(0.85f, 0.85f, 0.8f, 1));
        }
    }
}

// The player's car on the road, seen from the side, tail lights glowing.
void BuildCar(GameObject* screen) {
    auto* car = kit::PlaceAt(screen, "Car", anchor::kBottom, {-330, 128}, {210, 50});
    GameObject* body = car->gameObject();
    Fill(kit::PlaceAt(body, "Cabin", anchor::kCentre, {-8, 34}, {110, 42}), Color(0.12f, 0.5f, 0.85f, 1),
         ui::Sprite::Rounded(16));
    // Later siblings are drawn on top, so the window has to follow the cabin, and each rim its
    // wheel.
    Fill(kit::PlaceAt(body, "Window", anchor::kCentre, {-8, 36}, {92, 28}), Color(0.55f, 0.75f, 0.9f, 1),
         ui::Sprite::Rounded(10));
    Fill(car, Color(0.15f, 0.6f, 0.95f, 1), ui::Sprite::Rounded(14));
    Fill(kit::PlaceAt(body, "Tail Light", anchor::kLeft, {4, 6}, {8, 14}), Color(1, 0.15f, 0.1f, 1));
    Fill(kit::PlaceAt(body, "Head Light", anchor::kRight, {-4, 6}, {8, 12}), Color(1, 0.95f, 0.7f, 1));
    for (float x : {-62.0f, 62.0f}) {
        Fill(kit::PlaceAt(body, "Wheel", anchor::kBottom, {x, 0}, {44, 44}), Color(0.05f, 0.05f, 0.06f, 1),
             ui::Sprite::Circle());
        Fill(kit::PlaceAt(body, "Rim", anchor::kBottom, {x, 0}, {20, 20}), Color(0.7f, 0.72f, 0.75f, 1),
             ui::Sprite::Circle());
    }
}

// Objects are made in painting order, from the backdrop to the bar. The loading component comes
// near the end, once the bar and the text it drives exist.
void BuildLoadingScene() {
    auto* cam = engine::CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<render::Camera>()->backgroundColor = kNight;
    cam->AddComponent<audio::AudioListener>();

    auto* canvasGo = engine::CreateGameObject("Loading Canvas");
    canvasGo->AddComponent<ui::RectTransform>();
    canvasGo->AddComponent<ui::Canvas>();

    // Full anchors with zero size make the screen fill the canvas at any resolution.
    auto* screenRect = kit::Place(canvasGo, "Loading Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* screen = screenRect->gameObject();
    Fill(screenRect, kNight);
    // A night sky that warms toward the horizon.
    for (int band = 0; band < 6; ++band) {
        // t runs from 0 at the top band to 1 at the lowest. Bands are 30 high and 30 apart, so
        // they leave no gaps: the first is centred at 385, the last at 235, and its lower edge at
        // 220 meets the road.
        float t = band / 5.0f;
        Color c(0.06f + 0.1f * t, 0.08f + 0.06f * t, 0.16f + 0.04f * t, 1);
        Fill(kit::Place(screen, "Horizon Glow", {0, 0}, {1, 0}, {0, 385 - band * 30.0f}, {0, 30}), c);
    }
    BuildRoad(screen);
    BuildCar(screen);

    auto* title = Label(kit::PlaceAt(screen, "Title", anchor::kTop, {0, -200}, {1000, 110}), "TRAFFIC RACER",
                        96, Color::White(), true);
    title->outlineColor = Color(0.55f, 0.25f, 0, 1);
    title->outlineWidth = 3;
    Fill(kit::PlaceAt(screen, "Title Stripe", anchor::kTop, {0, -268}, {520, 8}), kit::palette::kOrange,
         ui::Sprite::Rounded(4));
    Label(kit::PlaceAt(screen, "Subtitle", anchor::kTop, {0, -305}, {900, 40}),
          "Endless highway. Heavy traffic. Full throttle.", 26, kit::palette::kPaleText, false);

    // The bar: a dark frame, its track, and the fill that the loading routine drives.
    auto* frame = kit::PlaceAt(screen, "Loading Bar", anchor::kBottom, {0, 300}, {640, 34});
    Fill(frame, Color(0, 0, 0, 0.75f), ui::Sprite::Rounded(17));
    // With full anchors the size is relative to the frame: -10 takes 5 off each side, so a frame
    // of 640 by 34 holds a track of 630 by 24. The corner radius of 12 is half that height, which
    // rounds the ends fully.
    auto* track = kit::Place(frame->gameObject(), "Track", {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    Fill(track, Color(0.22f, 0.24f, 0.3f, 1), ui::Sprite::Rounded(12));
    auto* fillRect = kit::Place(track->gameObject(), "LoadingBarFill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui::Image* bar = Fill(fillRect, kit::palette::kOrange, ui::Sprite::Rounded(12));
    // A filled image shows only a share of itself, so progress is a change of the fill amount and
    // the rectangle keeps its size.
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    // Starts empty, in step with the "0%" text below.
    bar->SetFillAmount(0);

    Label(kit::PlaceAt(screen, "Loading Label", anchor::kBottom, {-250, 345}, {140, 36}), "LOADING", 24,
          kit::palette::kPaleText, true);
    ui::Text* percent = Label(kit::PlaceAt(screen, "Progress Text", anchor::kBottom, {270, 345}, {100, 36}),
                              "0%", 26, Color::White(), true);

    auto* loadingGo = engine::CreateGameObject("Loading");
    auto* loading = loadingGo->AddComponent<KL_Loading>();
    // KL_Loading reports progress through these two objects, so both are assigned as soon as it is
    // added.
    loading->LoadingBarFill = bar;
    loading->progressText = percent;

    // Sits on an object of its own, so it doesn't depend on the loading object.
    engine::CreateGameObject("Crash Reporting")->AddComponent<CrashReportInit>();
}

}  // namespace

void RegisterLoadingScene() {
    // The builder is passed on, not called: registering by itself creates none of the objects
    // above.
    engine::SceneManager::Register(0, "Loading", BuildLoadingScene);
}

}  // namespace content

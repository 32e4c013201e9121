// The race HUD on the race canvas: score, level and damage top left, distance and time top
// right, the distance bar under the sky, the half-dial speedometer low in the middle, the combo,
// high-speed, oncoming and bomb popups sliding in on the left, near-miss "+N" popups above the
// car and the countdown. In the tutorial race, the five-step tutorial overlay over it all.
//
// Colours keep clear of the cars' paints so the HUD never reads as part of the car.
#include <cmath>
#include <string>
#include <vector>

#include "game/content/RaceInterface.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/content/UiKit.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race_ui/DrawOnTop.hpp"
#include "game/race_ui/KL_UICountDown.hpp"
#include "game/race_ui/KL_UIDynamicScoreDisplayer.hpp"
#include "game/race_ui/KL_UIFade.hpp"
#include "game/race_ui/KL_UIGameplayPanel.hpp"
#include "game/race_ui/KL_UISpeedometer.hpp"
#include "game/race_ui/KL_UITut.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Animator.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::RectTransform;
using Anchor = ui::Text::Anchor;

using kit::anchor::kBottom;
using kit::anchor::kCentre;
using kit::anchor::kLeft;
using kit::anchor::kTop;
using kit::anchor::kTopLeft;
using kit::anchor::kTopRight;

const Color kPanel{0.04f, 0.06f, 0.1f, 0.62f};
const Color kRim{1, 1, 1, 0.18f};
const Color kAccent{1.0f, 0.45f, 0.12f, 1};  // orange titles and needle
const Color kCyan{0.25f, 0.8f, 1.0f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kShadow{0, 0, 0, 0.55f};
const Color kOutline{0, 0, 0, 0.85f};

ui::Image* Panel(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                 Vector2 pivot, Color color, float radius = 12) {
    return kit::Fill(kit::PlaceAt(parent, name, anchor, pos, size, pivot)->gameObject(), color,
                     radius > 0 ? ui::Sprite::Rounded(radius) : ui::Sprite::Solid(), false);
}

ui::Text* Label(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                const std::string& text, float fontSize, bool bold, Anchor align, Color color = kWhite,
                Vector2 pivot = {0.5f, 0.5f}) {
    return kit::LabelAt(parent, name, anchor, pos, size, text, fontSize, color,
                        kit::TextLook{bold, kShadow, kOutline, fontSize >= 30 ? 2.0f : 1.2f}, align, pivot);
}

// A bar: a dark track with a coloured fill; the HUD sets its value, the pointer never does.
ui::Slider* Bar(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                Vector2 pivot, Color fill, float maxValue = 1) {
    auto* track =
        Panel(name, parent, anchor, pos, size, pivot, Color(0.02f, 0.03f, 0.05f, 0.7f), size.y * 0.5f);
    track->outlineColor = kRim;
    track->outlineWidth = 1;
    auto* slider = kit::Bar(track->gameObject(), name + " Fill", fill, ui::Sprite::Rounded(size.y * 0.5f));
    slider->maxValue = maxValue;
    slider->interactable = false;
    slider->SetValueWithoutNotify(0);
    return slider;
}

// A popup on the left edge: a coloured tag with a title and the value label it holds.
// Placed from the top-left corner; hidden 500 units further left, off the screen.
ui::Text* Popup(const std::string& name, GameObject* parent, float top, const std::string& title, Color color,
                const std::string& prefix, const std::string& suffix) {
    auto* img = Panel(name, parent, kTopLeft, {16, -top}, {230, 38}, {0, 1}, color, 12);
    img->outlineColor = Color(1, 1, 1, 0.35f);
    img->outlineWidth = 1.5f;
    Label(name + " Title", img->gameObject(), {0, 0.5f}, {12, 0}, {120, 30}, title, 16, true,
          Anchor::MiddleLeft, kWhite, {0, 0.5f});
    if (!prefix.empty())
        Label(name + " Prefix", img->gameObject(), {1, 0.5f}, {-78, -1}, {20, 30}, prefix, 20, true,
              Anchor::MiddleRight, kWhite, {1, 0.5f});
    auto* value = Label(name + " Value", img->gameObject(), {1, 0.5f}, {suffix.empty() ? -12.0f : -26.0f, 0},
                        {70, 36}, "0", 28, true, Anchor::MiddleRight, kWhite, {1, 0.5f});
    if (!suffix.empty())
        Label(name + " Unit", img->gameObject(), {1, 0.5f}, {-10, -4}, {16, 24}, suffix, 16, true,
              Anchor::MiddleRight, kWhite, {1, 0.5f});
    return value;
}

// The half dial: a dark face with an orange rim, ticks and eleven numbers from left to right,
// the needle riding the rim and the speed in the middle.
KL_UISpeedometer* Speedometer(GameObject* parent, KL_UIGameplayPanel& hud) {
    constexpr float kRadius = 118;
    // Raised off the screen's edge, so the needle at rest still shows.
    auto* dial = kit::PlaceAt(parent, "Speedometer", kBottom, {0, 26}, {2 * kRadius, kRadius}, {0.5f, 0});
    auto* hub = kit::PlaceAt(dial->gameObject(), "Dial Hub", kBottom, {0, 0}, {0, 0});
    auto half = [&](const std::string& name, float r, Color c) {
        auto* img = kit::PlaceAt(hub->gameObject(), name, kCentre, {0, 0}, {2 * r, 2 * r})
                        ->gameObject()
                        ->AddComponent<ui::Image>();
        img->sprite = ui::Sprite::Circle();
        img->type = ui::Image::Type::Filled;
        img->fillMethod = ui::Image::FillMethod::Radial360;
        img->fillOrigin = 3;  // from the left, over the top, to the right
        img->fillClockwise = true;
        img->SetFillAmount(0.5f);
        img->color = c;
        img->raycastTarget = false;
        return img;
    };
    half("Dial Rim", kRadius, Color(kAccent.r, kAccent.g, kAccent.b, 0.9f));
    half("Dial Face", kRadius - 4, Color(0.03f, 0.04f, 0.06f, 0.78f));
    half("Dial Inner", 58, Color(0.08f, 0.1f, 0.14f, 0.9f));

    constexpr int kMarks = 11;
    auto* ticks = kit::PlaceAt(hub->gameObject(), "Dial Ticks", kCentre, {0, 0}, {0, 0});
    for (int i = 0; i <= 2 * (kMarks - 1); ++i) {
        const bool major = i % 2 == 0;
        const float len = major ? 14.0f : 8.0f;
        auto* tick = kit::PlaceAt(ticks->gameObject(), "Tick " + std::to_string(i), kCentre, {0, 0},
                                  {major ? 3.0f : 2.0f, len}, {0.5f, -(kRadius - 8 - len) / len});
        tick->transform().SetLocalEulerAngles(engine::Vector3(0, 0, 90.0f - i * 9.0f));
        auto* img = tick->gameObject()->AddComponent<ui::Image>();
        img->color = major ? kWhite : Color(1, 1, 1, 0.5f);
        img->raycastTarget = false;
    }
    auto* numbers = kit::PlaceAt(hub->gameObject(), "Dial Numbers", kCentre, {0, 0}, {0, 0});
    for (int i = 0; i < kMarks; ++i) {
        // Where the needle points at this mark: turned from straight up, left to right. The numbers
        // ride outside the rim, where the needle never covers them.
        const float a = (90.0f - i * 18.0f) * engine::kDeg2Rad;
        const float r = kRadius + 20;
        Label("Dial Number " + std::to_string(i), numbers->gameObject(), kCentre,
              {-std::sin(a) * r, std::cos(a) * r + 8}, {36, 18}, i == 0 ? "0" : "", 16, true,
              Anchor::MiddleCenter, Color(1, 1, 1, 0.9f));
    }
    // The needle sits on the outer ring so the middle stays free for the number.
    constexpr float kNeedle = 50;
    auto* needleRt =
        kit::PlaceAt(hub->gameObject(), "Dial Needle", kCentre, {0, 0}, {6, kNeedle}, {0.5f, -64 / kNeedle});
    needleRt->transform().SetLocalEulerAngles(engine::Vector3(0, 0, 90));
    auto* needle = needleRt->gameObject()->AddComponent<ui::Image>();
    needle->sprite = ui::Sprite::Rounded(3);
    needle->color = Color(1.0f, 0.3f, 0.1f, 1);
    needle->raycastTarget = false;

    hud.speed =
        Label("Speed", hub->gameObject(), kCentre, {0, 30}, {120, 44}, "0", 40, true, Anchor::MiddleCenter);
    Label("Speed Unit", hub->gameObject(), kCentre, {0, 7}, {80, 20}, "KM/H", 16, true, Anchor::MiddleCenter,
          kCyan);

    auto* s = dial->gameObject()->AddComponent<KL_UISpeedometer>();
    s->arrow = needle;
    s->numbers = numbers->gameObject();
    s->endRotation = -90;
    return s;
}

void PlayClip(GameObject* owner, const char* name) {
    if (auto clip = audio::Clips::Get(name))
        KL_CreateAudioSource::NewAudioSource(owner, clip->name(), 0, 0, KL_API::GetSoundVolume(), clip, false,
                                             true, true);
}

// 3, 2, 1, GO over the race controller's four seconds: each number pops in and fades. Big, in
// warm colours with a heavy dark rim, so that it reads over grey asphalt, sky and the car alike.
void CountDown(GameObject* parent) {
    auto* rt = kit::PlaceAt(parent, "Count Down", kCentre, {0, 110}, {480, 220});
    auto* go = rt->gameObject();
    auto* label =
        Label("Count Down Text", go, kCentre, {0, 0}, {480, 220}, "", 130, true, Anchor::MiddleCenter);
    label->outlineColor = Color(0.05f, 0.02f, 0, 1);
    label->outlineWidth = 4;
    label->shadowColor = Color(0, 0, 0, 0.8f);
    engine::Ref<ui::Text> text = label;
    engine::Ref<RectTransform> labelRt = label->GetComponent<RectTransform>();
    engine::Ref<GameObject> owner = go;
    auto* anim = go->AddComponent<render::Animator>();
    anim->AddState({.name = "Idle", .duration = 1, .loop = true, .onEnter = [text] {
                        if (auto* t = text.Get()) t->text.clear();
                    }});
    const char* steps[] = {"3", "2", "1", "GO!"};
    const Color colors[] = {
        {1.0f, 0.3f, 0.15f, 1}, {1.0f, 0.6f, 0.1f, 1}, {1.0f, 0.88f, 0.15f, 1}, {0.4f, 1.0f, 0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        const bool isGo = i == 3;
        const std::string name = steps[i];
        render::AnimatorState st;
        st.name = name;
        st.duration = 1;
        st.next = isGo ? "Idle" : steps[i + 1];
        st.onEnter = [text, owner, name, isGo, color = colors[i]] {
            if (auto* t = text.Get()) {
                t->text = name;
                t->color = color;
            }
            if (auto* o = owner.Get()) PlayClip(o, isGo ? "countdown_go" : "countdown_beep");
        };
        st.onUpdate = [text, labelRt](float n) {
            const float pop = 1.0f + 0.6f * std::pow(1.0f - std::min(n * 3.0f, 1.0f), 2.0f);
            if (auto* r = labelRt.Get()) r->transform().SetLocalScale(engine::Vector3(pop, pop, 1));
            // Fully opaque for most of its second: a half-faded number reads as grey on the road.
            if (auto* t = text.Get())
                t->color.a = n < 0.88f ? 1.0f : std::max(0.0f, 1.0f - (n - 0.88f) / 0.12f);
        };
        anim->AddState(st);
    }
    anim->defaultState = "Idle";
    anim->AddTransition({.from = "", .to = "3", .trigger = "Count"});
    go->AddComponent<KL_UICountDown>();
}

// The near-miss popups: one template label above the car, copied into the ring at start.
void NearMissPopups(GameObject* parent) {
    auto* rt = kit::PlaceAt(parent, "Near Miss Popups", kCentre, {0, 150}, {0, 0});
    auto* t = Label("Near Miss Text", rt->gameObject(), kCentre, {0, 0}, {260, 60}, "+0", 44, true,
                    Anchor::MiddleCenter, Color(0.45f, 1.0f, 0.55f, 1));
    t->outlineWidth = 2.5f;
    rt->gameObject()->AddComponent<KL_UIDynamicScoreDisplayer>();
}

// ---- the tutorial overlay ----

ui::Image* KeyCap(GameObject* parent, Vector2 pos, const std::string& text, float width = 150) {
    auto* cap = Panel("Key " + text, parent, kCentre, pos, {width, 54}, {0.5f, 0.5f},
                      Color(0.92f, 0.94f, 0.97f, 1), 10);
    cap->outlineColor = kCyan;
    cap->outlineWidth = 3;
    auto* l = Label("Key Label", cap->gameObject(), kCentre, {0, 0}, {width, 54}, text, 24, true,
                    Anchor::MiddleCenter, Color(0.05f, 0.07f, 0.12f, 1));
    l->outlineColor = Color::Clear();
    l->shadowColor = Color::Clear();
    return cap;
}

// A glowing frame around a HUD element the step talks about.
void Highlight(GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
    auto* frame = Panel("Highlight", parent, anchor, pos, size, pivot, Color::Clear(), 16);
    frame->outlineColor = kCyan;
    frame->outlineWidth = 4;
}

GameObject* TutorialOverlay(GameObject* canvas) {
    auto* root = kit::Stretched(canvas, "Tutorial")->gameObject();
    auto* dim = root->AddComponent<ui::Image>();
    dim->color = Color(0, 0, 0, 0.3f);
    dim->raycastTarget = false;
    auto* group = root->AddComponent<ui::CanvasGroup>();
    group->blocksRaycasts = false;
    root->AddComponent<KL_UIFade>()->canvasGroup = group;
    root->AddComponent<DrawOnTop>();  // over the race controls, built after the HUD

    auto* card = Panel("Tutorial Card", root, kCentre, {0, 110}, {660, 240}, {0.5f, 0.5f},
                       Color(0.03f, 0.05f, 0.1f, 0.88f), 20);
    card->outlineColor = kAccent;
    card->outlineWidth = 3;
    auto* cardGo = card->gameObject();
    auto* stepLabel = Label("Tutorial Step", cardGo, kTopRight, {-20, -14}, {120, 26}, "1 / 5", 18, true,
                            Anchor::UpperRight, Color(1, 1, 1, 0.7f), {1, 1});
    auto* hint =
        Label("Tutorial Hint", cardGo, kBottom, {0, 12}, {620, 26}, "Press any key or tap to continue", 18,
              false, Anchor::MiddleCenter, Color(1, 1, 1, 0.85f), {0.5f, 0});

    struct Step {
        const char* title;
        const char* body;
    };
    const Step steps[5] = {
        {"ACCELERATE",
         "Hold UP or W to step on the gas.\nLEFT SHIFT fires a nitro charge for a burst of speed."},
        {"BRAKE",
         "Press DOWN or S to brake when the traffic gets close.\nH sounds the horn: the car ahead makes "
         "way."},
        {"STEER",
         "A tap of LEFT or RIGHT (A and D) changes lanes.\nPass close to the cars for near-miss bonuses!"},
        {"BEAT THE CLOCK",
         "Reach the finish before the time runs out.\nThe clock is top right; C changes the camera view."},
        {"FINISH LINE", "The bar at the top shows how close the finish is.\nESC pauses the race. Good luck!"},
    };
    std::vector<engine::Ref<GameObject>> pages;
    for (int i = 0; i < 5; ++i) {
        auto* page = kit::Stretched(cardGo, "Tutorial Page " + std::to_string(i + 1))->gameObject();
        Label("Title", page, kTop, {0, -16}, {600, 40}, steps[i].title, 34, true, Anchor::MiddleCenter,
              kAccent, {0.5f, 1});
        auto* body = Label("Body", page, kTop, {0, -62}, {620, 70}, steps[i].body, 22, false,
                           Anchor::UpperCenter, kWhite, {0.5f, 1});
        body->lineSpacing = 1.15f;
        switch (i) {
            case 0:
                KeyCap(page, {0, -52}, "W / UP");
                break;
            case 1:
                KeyCap(page, {0, -52}, "S / DOWN");
                break;
            case 2:
                KeyCap(page, {-90, -52}, "A / LEFT");
                KeyCap(page, {90, -52}, "D / RIGHT");
                break;
            case 3:
                Highlight(root, kTopRight, {-86, -6}, {212, 100}, {1, 1});
                break;
            case 4:
                Highlight(root, kTop, {0, -108}, {360, 32}, {0.5f, 1});
                break;
        }
        pages.emplace_back(page);
    }
    // The highlights sit on the overlay itself; each belongs to its page's step.
    std::vector<engine::Ref<GameObject>> highlights;
    for (auto* ch : root->transform().children())
        if (ch->gameObject()->name == "Highlight") highlights.emplace_back(ch->gameObject());

    auto* anim = root->AddComponent<render::Animator>();
    anim->updateMode = render::AnimatorUpdateMode::UnscaledTime;
    engine::Ref<ui::Text> stepRef = stepLabel, hintRef = hint;
    for (int i = 0; i < 5; ++i) {
        render::AnimatorState st;
        st.name = std::string(KL_UITut::kSteps[i]);
        st.duration = 1.2f;
        st.loop = true;
        st.onEnter = [pages, highlights, stepRef, i] {
            for (size_t k = 0; k < pages.size(); ++k)
                if (auto* p = pages[k].Get()) p->SetActive(static_cast<int>(k) == i);
            for (size_t k = 0; k < highlights.size(); ++k)
                if (auto* h = highlights[k].Get()) h->SetActive(static_cast<int>(k) + 3 == i);
            if (auto* s = stepRef.Get()) s->text = std::to_string(i + 1) + " / 5";
        };
        st.onUpdate = [hintRef](float n) {
            if (auto* h = hintRef.Get()) h->color.a = 0.55f + 0.4f * std::fabs(std::sin(n * engine::kPi));
        };
        anim->AddState(st);
    }
    root->AddComponent<KL_UITut>();
    root->SetActive(false);  // the race controller shows it in the tutorial race
    return root;
}

}  // namespace

void BuildRaceHud(KL_GamePlayHandler& gph, GameObject& canvas) {
    auto* hudGo = kit::Stretched(&canvas, "Gameplay Panel")->gameObject();
    auto* content = kit::Stretched(hudGo, "HUD Content")->gameObject();
    auto* group = content->AddComponent<ui::CanvasGroup>();
    group->blocksRaycasts = false;
    content->AddComponent<KL_UIFade>()->canvasGroup = group;

    // The popups are created first so they slide under the panels.
    auto* combo = Popup("Combo Popup", content, 162, "COMBO", Color(0.95f, 0.32f, 0.08f, 0.9f), "x", "");
    auto* highSpeed =
        Popup("High Speed Popup", content, 204, "HIGH SPEED", Color(0.1f, 0.45f, 0.95f, 0.9f), "", "s");
    auto* oncoming =
        Popup("Oncoming Popup", content, 246, "ONCOMING", Color(0.78f, 0.12f, 0.4f, 0.9f), "", "s");
    // The bomb bar beside the popups, just as far in from the left as it may go and still hide.
    auto* bomb =
        Bar("Bomb Bar", content, kTopLeft, {336, -166}, {160, 24}, {0, 1}, Color(0.95f, 0.15f, 0.12f, 1));
    Label("Bomb Label", bomb->gameObject(), kCentre, {0, 0}, {160, 24}, "BOMB", 16, true,
          Anchor::MiddleCenter);

    // Score, level and damage, top left.
    auto* scorePanel = Panel("Score Panel", content, kTopLeft, {16, -14}, {250, 86}, {0, 1}, kPanel, 14);
    scorePanel->outlineColor = kRim;
    scorePanel->outlineWidth = 1;
    Label("Score Title", scorePanel->gameObject(), kTopLeft, {16, -8}, {200, 22}, "SCORE", 18, true,
          Anchor::MiddleLeft, kAccent, {0, 1});
    auto* score = Label("Score", scorePanel->gameObject(), kTopLeft, {16, -30}, {226, 50}, "0", 40, true,
                        Anchor::MiddleLeft, kWhite, {0, 1});
    auto* level = Label("Level Info", content, kTopLeft, {20, -106}, {240, 28}, "Level 1", 22, true,
                        Anchor::MiddleLeft, kWhite, {0, 1});
    Label("Damage Title", content, kTopLeft, {20, -138}, {80, 18}, "DAMAGE", 14, true, Anchor::MiddleLeft,
          Color(1, 1, 1, 0.8f), {0, 1});
    auto* damage =
        Bar("Damage Bar", content, kTopLeft, {96, -140}, {170, 12}, {0, 1}, Color(1.0f, 0.35f, 0.2f, 1), 100);

    // Distance and time, top right.
    // Right to left: the pause button (built with the pause panel) in the corner, time, distance.
    auto* distPanel = Panel("Distance Panel", content, kTopRight, {-300, -14}, {180, 86}, {1, 1}, kPanel, 14);
    distPanel->outlineColor = kRim;
    distPanel->outlineWidth = 1;
    Label("Distance Title", distPanel->gameObject(), kTopLeft, {16, -8}, {170, 22}, "DISTANCE", 18, true,
          Anchor::MiddleLeft, kAccent, {0, 1});
    auto* distance = Label("Distance", distPanel->gameObject(), kTopLeft, {16, -30}, {110, 50}, "0.00", 40,
                           true, Anchor::MiddleLeft, kWhite, {0, 1});
    Label("Distance Unit", distPanel->gameObject(), kTopRight, {-14, -46}, {40, 26}, "KM", 18, true,
          Anchor::MiddleRight, kCyan, {1, 1});

    auto* timePanel = Panel("Time Panel", content, kTopRight, {-94, -14}, {196, 86}, {1, 1}, kPanel, 14);
    timePanel->outlineColor = Color(kCyan.r, kCyan.g, kCyan.b, 0.6f);
    timePanel->outlineWidth = 2;
    auto* timeTitle = Label("Time Title", timePanel->gameObject(), kTopLeft, {16, -8}, {180, 22}, "TIME LEFT",
                            18, true, Anchor::MiddleLeft, kAccent, {0, 1});
    auto* timeLeft = Label("Time Left", timePanel->gameObject(), kTopLeft, {16, -30}, {180, 50}, "0.0", 40,
                           true, Anchor::MiddleLeft, kWhite, {0, 1});

    auto* bonus = Panel("Bonus Level", content, kTopRight, {-94, -106}, {196, 36}, {1, 1},
                        Color(0.95f, 0.32f, 0.08f, 0.9f), 12);
    Label("Bonus Title", bonus->gameObject(), {0, 0.5f}, {14, 0}, {100, 30}, "BONUS", 18, true,
          Anchor::MiddleLeft, kWhite, {0, 0.5f});
    auto* bonusTimer = Label("Bonus Timer", bonus->gameObject(), {1, 0.5f}, {-14, 0}, {90, 30}, "0.0", 22,
                             true, Anchor::MiddleRight, kWhite, {1, 0.5f});

    // The distance bar under the top row (clear of its panels on narrow screens), the finish flag
    // at its end.
    auto* progress = Bar("Distance Bar", content, kTop, {-14, -116}, {300, 14}, {0.5f, 1}, kCyan);
    auto* handleRt = ui::CreateUIObject("Distance Marker", progress->gameObject());
    handleRt->sizeDelta = {14, 10};
    handleRt->SetAnchoredPosition({0, 0});
    auto* handle = handleRt->gameObject()->AddComponent<ui::Image>();
    handle->sprite = ui::Sprite::Circle();
    handle->color = kWhite;
    handle->raycastTarget = false;
    progress->handleRect = handleRt;
    auto* finish =
        kit::PlaceAt(progress->gameObject(), "Finish Marker", {1, 0.5f}, {16, 0}, {22, 22}, {0.5f, 0.5f})
            ->gameObject();
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            auto* sq = kit::PlaceAt(finish, "Flag " + std::to_string(row * 2 + col), {0, 0},
                                    {col * 11.0f, row * 11.0f}, {11, 11}, {0, 0})
                           ->gameObject()
                           ->AddComponent<ui::Image>();
            sq->color = (row + col) % 2 ? Color(0.05f, 0.05f, 0.05f, 1) : kWhite;
            sq->raycastTarget = false;
        }

    auto* hud = hudGo->AddComponent<KL_UIGameplayPanel>();
    hud->content = content;
    hud->levelInfo = level;
    hud->score = score;
    hud->timeLeft = timeLeft;
    hud->timeLeftTitle = timeTitle;
    hud->combo = combo;
    hud->finishLine = finish;
    hud->bonusLevel = bonus->gameObject();
    hud->distancePercentage = progress;
    hud->bonusLevelTimer = bonusTimer;
    hud->distance = distance;
    hud->highSpeed = highSpeed;
    hud->oppositeDirection = oncoming;
    hud->damageSlider = damage;
    hud->bombSlider = bomb;
    hud->speedometer = Speedometer(content, *hud);
    content->SetActive(false);  // shown when the car is spawned

    NearMissPopups(hudGo);
    CountDown(hudGo);

    if (engine::SceneManager::activeBuildIndex() == kTutorialSceneIndex)
        gph.gameplayTutorial = TutorialOverlay(&canvas);
}

}  // namespace content

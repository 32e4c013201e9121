/*
 * Builds the ad network's banner, rectangle and video objects once, all inactive, and then copies
 * the service's state onto them every frame. It makes no decisions of its own: LateUpdate polls
 * AdMediation for what is showing and where, and the close button only calls CloseVideo, so the
 * video panel disappears at the next LateUpdate. Sizes from the service are in dp and are
 * multiplied by the screen density, because the canvas works in pixels.
 */
#include "platform/services/AdOverlay.hpp"

#include <cmath>
#include <string>

#include "platform/services/AdMediation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UI.hpp"

using engine::Color;
using engine::GameObject;

namespace services {
namespace {

// Makes text that fills its parent. It is no raycast target, so a press on the letters reaches the
// box or button behind them.
ui::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size) {
    auto* rt = ui::CreateUIObject(name, parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->alignment = ui::Text::Anchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

ui::Image* Box(ui::RectTransform* rt, const Color& c) {
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->color = c;
    return img;
}

}  // namespace

AdOverlay* AdOverlay::Ensure() {
    // The driver calls this every frame in the window, so all but the first call end here.
    if (auto* overlay = Instance()) return overlay;
    engine::ConstructionScope scope;
    GameObject* root = engine::CreateGameObject("Ad Network Overlay");
    engine::DontDestroyOnLoad(root);
    root->AddComponent<ui::RectTransform>();
    auto* canvas = root->AddComponent<ui::Canvas>();
    // Screen pixels, like the network's own placements; above every panel of the game.
    canvas->scaleMode = ui::Canvas::ScaleMode::ConstantPixelSize;
    canvas->sortingOrder = 1000;
    auto* self = Adopt(root->AddComponent<AdOverlay>());

    auto* banner = ui::CreateUIObject("Ad Banner", root);
    Box(banner, Color(0.92f, 0.92f, 0.95f, 1));
    Label(banner->gameObject(), "Text", "Banner ad", 18)->color = Color(0.2f, 0.2f, 0.25f, 1);
    banner->gameObject()->SetActive(false);
    self->banner = banner->gameObject();

    auto* mrec = ui::CreateUIObject("Ad Medium Rectangle", root);
    Box(mrec, Color(0.92f, 0.92f, 0.95f, 1));
    Label(mrec->gameObject(), "Text", "Ad 300 x 250", 22)->color = Color(0.2f, 0.2f, 0.25f, 1);
    mrec->gameObject()->SetActive(false);
    self->mrec = mrec->gameObject();

    auto* video = ui::CreateUIObject("Ad Video", root);
    video->Stretch();
    Box(video, Color(0.04f, 0.04f, 0.07f, 0.97f));  // catches every press while it plays
    self->countdown = Label(video->gameObject(), "Countdown", "Video - 5", 56);
    auto* note = ui::CreateUIObject("Note", video->gameObject());
    note->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70}, {600, 40});
    auto* nt = note->gameObject()->AddComponent<ui::Text>();
    nt->text = "Rewarded video (local ad network)";
    nt->fontSize = 22;
    nt->alignment = ui::Text::Anchor::MiddleCenter;
    nt->color = Color(0.7f, 0.7f, 0.75f, 1);
    nt->raycastTarget = false;
    auto* close = ui::CreateUIObject("AdCloseButton", video->gameObject());
    // Anchored to the top-right corner and moved 50 pixels inwards on both axes.
    close->Set({1, 1}, {1, 1}, {-50, -50}, {64, 64});
    Box(close, Color(0.85f, 0.85f, 0.9f, 1))->sprite = ui::Sprite::Circle();
    Label(close->gameObject(), "Text", "X", 30)->color = Color(0.1f, 0.1f, 0.12f, 1);
    close->gameObject()->AddComponent<ui::Button>()->onClick.Subscribe([] { AdMediation::CloseVideo(); });
    video->gameObject()->SetActive(false);
    self->video = video->gameObject();

    return self;
}

void AdOverlay::LateUpdate() {
    const bool playing = AdMediation::IsShowingVideo();
    // SetActive is called only when the state changes, not on every frame.
    if (auto* v = video.Get(); v && v->activeSelf() != playing) v->SetActive(playing);
    // Rounded up, so 4.2 seconds left reads "Video - 5" and the last fraction of a second reads 1.
    // The clamp keeps a negative remainder from showing.
    if (auto* t = countdown.Get(); t && playing)
        t->text =
            "Video - " +
            std::to_string(static_cast<int>(std::ceil(std::max(0.0f, AdMediation::VideoSecondsLeft()))));

    const float density = AdMediation::GetScreenDensity();
    if (auto* m = mrec.Get()) {
        const bool on = AdMediation::AnyMRecShowing();
        if (m->activeSelf() != on) m->SetActive(on);
        if (on) {
            // The network places the rectangle by its top-left corner, in dp from the screen's top-left.
            const engine::Vector2 at = AdMediation::MRecPosition();
            // The y offset is negated because dp count downwards while the canvas counts upwards.
            // At (10, 20) dp and density 2 the corner lands at (20, -40) and the box measures 600
            // by 500 pixels.
            m->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {at.x * density, -at.y * density},
                                                      {300 * density, 250 * density}, {0, 1});
        }
    }
    if (auto* b = banner.Get()) {
        const bool on = AdMediation::IsBannerShowing();
        if (b->activeSelf() != on) b->SetActive(on);
        // The anchors span the bottom edge from left to right, so a width of 0 means the full
        // screen width. A height of 50 dp at density 2 gives 100 pixels.
        if (on)
            b->GetComponent<ui::RectTransform>()->Set(
                {0, 0}, {1, 0}, {0, 0}, {0, AdMediation::GetAdaptiveBannerHeight(-1) * density}, {0.5f, 0});
    }
}

}  // namespace services

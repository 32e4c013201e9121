/*
 * Start clones the child label into a ring, and each near miss takes the next label, writes the
 * score, places it by side and restarts one shared timer. Update keeps that label opaque until the
 * timer runs out while the others fade, so popups can overlap without new labels being made during
 * the race. Until the ring is built, near misses show and play nothing.
 */
#include "game/race_ui/KL_UIDynamicScoreDisplayer.hpp"

#include <algorithm>
#include <string>

#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UI.hpp"

namespace {

// A fresh label under `parent` placed and styled like `source`.
ui::Text* CopyLabel(const ui::Text& source, engine::GameObject& parent, int n) {
    auto* go =
        engine::CreateGameObject(source.gameObject()->name + " " + std::to_string(n), &parent.transform());
    go->layer = source.gameObject()->layer;
    const auto& st = source.transform();
    go->transform().SetLocalRotation(st.localRotation());
    go->transform().SetLocalScale(st.localScale());
    go->transform().SetLocalPosition(st.localPosition());
    if (auto* srt = source.GetComponent<ui::RectTransform>()) {
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->Set(srt->anchorMin, srt->anchorMax, srt->anchoredPosition(), srt->sizeDelta, srt->pivot);
    }
    auto* t = go->AddComponent<ui::Text>();
    t->text = source.text;
    t->fontSize = source.fontSize;
    t->bold = source.bold;
    t->alignment = source.alignment;
    t->richText = source.richText;
    t->wrap = source.wrap;
    t->lineSpacing = source.lineSpacing;
    t->outlineColor = source.outlineColor;
    t->outlineWidth = source.outlineWidth;
    t->shadowColor = source.shadowColor;
    t->shadowOffset = source.shadowOffset;
    t->raycastTarget = source.raycastTarget;
    t->color = source.color;
    return t;
}

}  // namespace

void KL_UIDynamicScoreDisplayer::OnEnable() {
    nearMissSubscription_ = KL_PlayerHandler::OnNearMiss.Listen(
        [ref = engine::Ref<KL_UIDynamicScoreDisplayer>(this)](KL_PlayerHandler* p, int32_t score, Side side) {
            if (auto* self = ref.Get()) self->KL_PlayerHandler_OnNearMiss(p, score, side);
        });
}

void KL_UIDynamicScoreDisplayer::OnDisable() {
    nearMissSubscription_.Reset();
}

void KL_UIDynamicScoreDisplayer::Start() {
    scoreText = GetComponentInChildren<ui::Text>();
    auto* tmpl = scoreText.Get();
    if (!tmpl) return;  // nothing to copy: no popups this scene
    // The template only serves as a pattern for the clones, so it is hidden itself.
    tmpl->gameObject()->SetActive(false);
    for (int i = 0; i < kRingSize; ++i) {
        auto* t = CopyLabel(*tmpl, *gameObject(), i);
        // Clones stay active but start transparent, because from here on alpha alone decides what
        // is seen.
        t->color.a = 0;
        t->gameObject()->SetActive(true);
        scoreTexts[i] = t;
    }
    timer = 0;
    // World positions hold once the canvas has been laid out; the first frame's layout is still to come.
    ui::UI::ForceUpdateCanvases();
    // The clones share the template's placement, so the first one's position serves for the whole
    // ring.
    defPos = scoreTexts[0]->transform().position();
    ringBuilt_ = true;
}

void KL_UIDynamicScoreDisplayer::KL_PlayerHandler_OnNearMiss(KL_PlayerHandler*, int32_t score, Side side) {
    float offset = 0;
    switch (side) {
        case Side::Left:
            offset = -kSideOffset;
            break;
        case Side::Right:
            offset = kSideOffset;
            break;
        case Side::Center:
            offset = 0;
            break;
        default:
            return;  // not a side we know: no popup, no sound
    }
    DisplayScore(score, offset);
}

void KL_UIDynamicScoreDisplayer::DisplayScore(int32_t score, float offset) {
    if (!ringBuilt_) return;
    // Steps forward and wraps: 8 becomes 9, and 9 becomes 0. An index outside the ring also
    // returns to 0. Since index starts at 0, the first popup uses label 1.
    index = (index >= 0 && index < kRingSize - 1) ? index + 1 : 0;
    if (auto* label = scoreTexts[index].Get()) {
        label->text = "+" + std::to_string(score);
        // The offset is added to the resting place, not to the label's current position, so a
        // reused label doesn't drift. A pass on the left puts it 75 units below defPos in x.
        label->transform().SetPosition(defPos + engine::Vector3(offset, 0, 0));
    }
    // The timer belongs to the newest label only; a second near miss before it ends lets the
    // previous label start fading at once.
    timer = lifeTime;

    // A 2D one-shot that plays through the pause panel too.
    auto* props = KL_KorvelProperties::Instance();
    audio::AudioClipPtr clip;
    if (props && !props->nearMissAudioClip.empty()) clip = audio::Clips::Get(props->nearMissAudioClip);
    // With no clip the popup still shows, just silently.
    if (!clip) return;
    nearMissSound = KL_CreateAudioSource::NewAudioSource(gameObject(), clip->name(), 0, 0,
                                                         KL_API::GetSoundVolume(), clip, false, true, true);
    if (auto* src = nearMissSound.Get()) src->ignoreListenerPause = true;
}

void KL_UIDynamicScoreDisplayer::Update() {
    if (!ringBuilt_) return;
    const float dt = engine::Time::deltaTime();
    if (timer > 0) timer -= dt;
    timer = std::max(0.0f, std::min(timer, lifeTime));
    // The clamp stops a long frame from pushing alpha below 0. At dt 0.02 a label loses a fifth of
    // its alpha; from 0.1 s up it drops straight to 0.
    const float t = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    for (auto& ref : scoreTexts)
        if (auto* label = ref.Get()) label->color.a += (0.0f - label->color.a) * t;
    // This has to follow the fade loop, which dims the newest label too.
    if (timer > 0)
        if (auto* newest = scoreTexts[index].Get()) newest->color.a = 1;
}

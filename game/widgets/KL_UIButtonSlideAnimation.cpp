/*
 * Moves an element from an off-screen offset back to the anchored position read in Awake.
 * SetOffset places it, Animate finds the sound and sets actNow, and Update then steps it home each
 * frame. On arrival a KL_UICountAnimation among its children takes over, and the end of that count
 * sets endedAnimation here; without one the slide sets it itself. Elements that wait through
 * playWhenThisEnds watch that same flag.
 */
#include "game/widgets/KL_UIButtonSlideAnimation.hpp"

#include <cmath>
#include <string>

#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/widgets/KL_UICountAnimation.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

// The slide sound: the one already in the scene, or a new one on the main camera, not yet
// playing. Without a camera or a clip name the element slides silently.
audio::AudioSource* SlideSound() {
    auto* props = KL_KorvelProperties::Instance();
    if (!props || props->labelSlideAudioClip.empty()) return nullptr;
    const std::string& name = props->labelSlideAudioClip;
    if (auto* existing = engine::Runtime::Find(name)) return existing->GetComponent<audio::AudioSource>();
    auto* cam = render::Camera::main();
    if (!cam) return nullptr;
    return KL_CreateAudioSource::NewAudioSource(cam->gameObject(), name, 0, 0, KL_API::GetSoundVolume(),
                                                audio::Clips::Get(name), false, false, true);
}

engine::Vector2 MoveTowards2(engine::Vector2 cur, engine::Vector2 target, float maxDelta) {
    engine::Vector2 d = target - cur;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A step that would reach or pass the target lands exactly on it, so there is no overshoot. At
    // 60 frames a second a step is about 83 units, and 2000 units take 0.4 s.
    if (len <= maxDelta || len == 0) return target;
    return cur + d / len * maxDelta;
}

}  // namespace

void KL_UIButtonSlideAnimation::Awake() {
    rect = GetComponent<ui::RectTransform>();
    // Must be read before SetOffset moves the element, or the off-screen point would become the
    // place to slide to.
    if (auto* r = rect.Get()) originalPosition = r->anchoredPosition();
    SetOffset();
}

void KL_UIButtonSlideAnimation::SetOffset() {
    auto* r = rect.Get();
    if (!r) return;
    // Only the axis of the slide is replaced; the other coordinate keeps its final value, so the
    // path is straight.
    engine::Vector2 p = originalPosition;
    switch (slideFrom) {
        case SlideFrom::Left:
            p.x = -2000;
            break;
        case SlideFrom::Right:
            p.x = 2000;
            break;
        case SlideFrom::Top:
            p.y = 1000;
            break;
        case SlideFrom::Buttom:
            p.y = -1000;
            break;
        default:
            return;
    }
    r->SetAnchoredPosition(p);
}

void KL_UIButtonSlideAnimation::OnEnable() {
    // Without this flag the element stays at its offset until Animate is called.
    if (!actWhenEnabled) return;
    endedAnimation = false;
    SetOffset();
    Animate();
}

void KL_UIButtonSlideAnimation::OnDisable() {
    OnDrestroy();
}

void KL_UIButtonSlideAnimation::OnDrestroy() {
    if (auto* s = slidingAudioSource.Get()) s->Stop();
}

void KL_UIButtonSlideAnimation::Animate() {
    slidingAudioSource = SlideSound();
    if (auto* s = slidingAudioSource.Get()) s->ignoreListenerPause = true;
    actNow = true;
}

void KL_UIButtonSlideAnimation::Update() {
    if (!actNow || endedAnimation) return;
    // An empty or dead reference does not hold the slide back; a live one does until its own
    // slide, count included, has ended.
    if (auto* before = playWhenThisEnds.Get(); before && !before->endedAnimation) return;
    auto* sound = slidingAudioSource.Get();
    if (sound && !sound->isPlaying() && playSound) sound->Play();
    auto* r = rect.Get();
    if (!r) return;
    engine::Vector2 p = MoveTowards2(r->anchoredPosition(), originalPosition,
                                     kUnitsPerSecond * engine::Time::unscaledDeltaTime());
    r->SetAnchoredPosition(p);
    engine::Vector2 d = originalPosition - p;
    if (std::sqrt(d.x * d.x + d.y * d.y) < 0.05f) {
        if (sound && sound->isPlaying() && playSound) sound->Stop();
        r->SetAnchoredPosition(originalPosition);
        // This branch is reached again on the frames while the label counts; its actNow keeps
        // Count from being started a second time.
        if (auto* count = GetComponentInChildren<KL_UICountAnimation>()) {
            if (!count->actNow) count->Count();
        } else {
            endedAnimation = true;
            if (!actWhenEnabled) SetEnabled(false);
        }
    }
}

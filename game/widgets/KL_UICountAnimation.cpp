/*
 * Raises the shown number toward originalValue frame by frame while the counting sound plays. The
 * target comes from the label through GetNumber or from a caller through UpdateNumber; Count finds
 * the sound and sets actNow, which lets Update run. The last step writes the exact target, marks
 * the parent slide as ended and disables this component.
 */
#include "game/widgets/KL_UICountAnimation.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/data/KL_API.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/widgets/KL_UIButtonSlideAnimation.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Text.hpp"

namespace {

// The counting sound: the one already in the scene, or a new looping one on the main camera.
// Without a camera or a clip name there is no sound, and the count goes on silently.
audio::AudioSource* CountingSound() {
    auto* props = KL_KorvelProperties::Instance();
    if (!props || props->countingPointsAudioClip.empty()) return nullptr;
    const std::string& name = props->countingPointsAudioClip;
    if (auto* existing = engine::Runtime::Find(name)) return existing->GetComponent<audio::AudioSource>();
    auto* cam = render::Camera::main();
    if (!cam) return nullptr;
    return KL_CreateAudioSource::NewAudioSource(cam->gameObject(), name, 0, 0, KL_API::GetSoundVolume(),
                                                audio::Clips::Get(name), true, true, true);
}

}  // namespace

// Trims the text, takes one sign from the front or else the back, and collects the digits for
// strtod. "1,250" is read as 1250 and "7-" as -7.
std::optional<float> KL_UICountAnimation::ParseNumber(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    s = s.substr(b, e - b);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    } else if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
        negative = s.back() == '-';
        s.remove_suffix(1);
    }
    // Digits with "," between groups and one "." before the decimals.
    std::string digits;
    bool point = false, any = false;
    // A comma is skipped only after a digit and before the point, so ",5" and "1.5,0" are refused.
    // Group lengths are not checked: "1,2" gives 12.
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            any = true;
        } else if (c == ',' && !point && any) {
            continue;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else {
            return std::nullopt;
        }
    }
    // Catches an empty text, a lone sign and a lone ".", which pass the loop without a digit.
    if (!any) return std::nullopt;
    double v = std::strtod(digits.c_str(), nullptr);
    // A run of digits beyond a double's range comes back from strtod as infinity.
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<float>(negative ? -v : v);
}

void KL_UICountAnimation::Awake() {
    text = GetComponent<ui::Text>();
}

void KL_UICountAnimation::OnEnable() {
    if (!endedAnimation) Count();
}

void KL_UICountAnimation::GetNumber() {
    // The label is overwritten with "0" below, so a second call without new text would read 0 as
    // the target.
    auto* label = text.Get();
    if (!label) return;
    // A label without a number counts to 0 rather than keeping an old target.
    originalValue = ParseNumber(label->text).value_or(0.0f);
    label->text = "0";
}

void KL_UICountAnimation::UpdateNumber(float number) {
    // A finished count has this flag set and the component disabled; both must be undone, or
    // Update would not count again.
    endedAnimation = false;
    originalValue = number;
    SetEnabled(true);
    Count();
}

void KL_UICountAnimation::Count() {
    countingAudioSource = CountingSound();
    if (auto* s = countingAudioSource.Get()) {
        s->ignoreListenerPause = true;
        s->ignoreListenerVolume = true;
    }
    actNow = true;
}

void KL_UICountAnimation::Update() {
    if (!actNow || endedAnimation) return;
    auto* sound = countingAudioSource.Get();
    if (sound && !sound->isPlaying()) sound->Play();
    targetValue = engine::mathf::MoveTowards(targetValue, originalValue,
                                             kUnitsPerSecond * engine::Time::unscaledDeltaTime());
    if (auto* label = text.Get()) label->text = engine::FormatFixed(targetValue, 0);
    // The difference is signed, so a target at or below the shown number ends the count in this
    // frame. Counting up, 250 takes a quarter of a second.
    if (originalValue - targetValue <= 0.05f) {
        if (sound && sound->isPlaying()) sound->Stop();
        if (auto* label = text.Get()) label->text = engine::FormatFixed(originalValue, 0);
        // Ends the slide this label sits in, which lets an element waiting for that slide begin
        // its own.
        if (auto* slide = GetComponentInParent<KL_UIButtonSlideAnimation>()) slide->endedAnimation = true;
        endedAnimation = true;
        SetEnabled(false);
    }
}

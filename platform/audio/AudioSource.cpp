/*
 * Keeps the play state of a source; nothing here produces sound, the calls only set the flags,
 * clocks and clip handles that describe it. A source joins the shared list of live sources when
 * constructed and leaves it when destroyed. Enabling may start it through Play, and disabling goes
 * through Stop, which drops the one-shots too.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>

#include "platform/audio/AudioRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Registry.hpp"

namespace audio {
AudioSource::AudioSource() : id_(detail::NextVoiceId()) {
    detail::Sources().push_back(this);
}

AudioSource::~AudioSource() {
    engine::EraseFromBack(detail::Sources(), this);
}

void AudioSource::Play() {
    if (!clip) return;
    if (gameObject() && (!enabled() || !gameObject()->activeInHierarchy())) return;
    playing_ = true;
    paused_ = false;
    playingClip_ = clip;
    time_ = startTime_ = 0;
    // The number moves on at a restart and at a seek, so a jump in position shows even when the
    // clip is the same.
    ++generation_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    playingClip_.reset();
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) return;
    if (gameObject() && (!enabled() || !gameObject()->activeInHierarchy())) return;
    // The pause flag is shared, so a one-shot also resumes a main clip that was paused.
    paused_ = false;
    oneShots_.push_back({detail::NextVoiceId(), std::move(oneShot), volumeScale, 0.0});
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    if (!playingClip_ && !clip) return;
    const AudioClip& c = playingClip_ ? *playingClip_ : *clip;
    time_ = startTime_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(c.length()));
    ++generation_;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace audio

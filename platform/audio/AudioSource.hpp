#pragma once
// A sound emitter on a scene object. The audio system mixes every playing source each frame; with
// no sound device (headless) it still advances play time and ends clips, so state can be read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioFilters.hpp"
#include "platform/audio/AudioMixerGroup.hpp"
#include "platform/engine/GameObject.hpp"

namespace audio {

enum class RolloffMode { Logarithmic, Linear };

class AudioSource : public engine::Component {
  public:
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;  // playback rate, 0..4
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // starts whenever the source is enabled
    float spatialBlend = 0;   // 0 heard flat (2D), 1 placed in the world (3D)
    float panStereo = 0;      // -1 left .. 1 right, for the 2D part
    float minDistance = 1;
    float maxDistance = 500;
    RolloffMode rolloffMode = RolloffMode::Logarithmic;
    float dopplerLevel = 1;  // kept for the car's settings; the mixer does not shift pitch by speed
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    int priority = 128;  // 0 most important; beyond the voice limit the least important go silent
    std::string outputAudioMixerGroup;  // a group's name (AudioMixerGroup::Get); its volume and mute apply

    // Starts the clip from its beginning (again, if it was playing). Needs an active, enabled source.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever the source is playing, once, with the source's placement.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // What the listener heard in the last mixed frame: left and right gain.
    float lastGainLeft() const { return gainL_; }
    float lastGainRight() const { return gainR_; }

    void OnEnable() override;
    void OnDisable() override;

    // Audio system bookkeeping.
    struct OneShot {
        uint64_t id;
        AudioClipPtr clip;
        float volumeScale;
        double time;
    };
    uint64_t id_;
    uint32_t generation_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    double startTime_ = 0;
    AudioClipPtr playingClip_;
    std::vector<OneShot> oneShots_;
    float gainL_ = 0, gainR_ = 0;
    engine::CachedComponent<AudioLowPassFilter> lowPass_;
};

}  // namespace audio

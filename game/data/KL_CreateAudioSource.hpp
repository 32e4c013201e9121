#pragma once
// Makes the game's sound emitters: one child object per sound, grouped under the owner's
// "All Audio Sources" child. Both distances 0 give a flat (2D) sound, anything else a 3D one.
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/GameObject.hpp"

class KL_CreateAudioSource {
  public:
    KL_CreateAudioSource() = delete;

    static constexpr std::string_view kContainerName = "All Audio Sources";

    // With destroyAfterFinished the sound's object goes once the clip has played (at once without a clip).
    static audio::AudioSource* NewAudioSource(engine::GameObject* owner, const std::string& audioName,
                                              float minDistance, float maxDistance, float volume,
                                              audio::AudioClipPtr audioClip, bool loop, bool playNow,
                                              bool destroyAfterFinished);
    // The same, sent to a mixer group (by name; empty for none).
    static audio::AudioSource* NewAudioSource(std::string_view audioMixer, engine::GameObject* owner,
                                              const std::string& audioName, float minDistance,
                                              float maxDistance, float volume, audio::AudioClipPtr audioClip,
                                              bool loop, bool playNow, bool destroyAfterFinished);
    static void NewHighPassFilter(audio::AudioSource* source, float freq, int level);
    static void NewLowPassFilter(audio::AudioSource* source, float freq);
};

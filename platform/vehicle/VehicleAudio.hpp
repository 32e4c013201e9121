/*
 * Offers one way to ask for car sounds: overloads gather their arguments into a request, which a
 * single private function turns into a source. The caller gets back a raw pointer, null when the
 * built-in path has no owner to attach to. The audio types are only declared ahead, since pointers
 * to them are enough here.
 */
#pragma once
// The car package's audio-source factory: the installed hook's makeAudioSource makes each sound,
// else a plain source on its own child of the car.
#include <functional>
#include <string>

#include "platform/engine/GameObject.hpp"

namespace audio {
class AudioSource;
class AudioClip;
class AudioMixerGroup;
}  // namespace audio

namespace vehicle {

// Filled by position in VehicleAudio.cpp, so the order of the fields matters.
struct AudioSourceRequest {
    audio::AudioMixerGroup* mixer = nullptr;
    engine::GameObject* owner = nullptr;
    // Says whether localPosition was given, since a zero vector is also a valid position.
    bool hasLocalPosition = false;
    engine::Vector3 localPosition{0};
    std::string name;
    // Leaving both distances at 0 makes the built-in source non-spatial.
    float minDistance = 0, maxDistance = 0, volume = 1;
    audio::AudioClip* clip = nullptr;
    // The built-in path acts on destroyAfterFinished only when there is a clip, whose length sets
    // the delay.
    bool loop = false, playNow = false, destroyAfterFinished = false;
};

class VehicleAudio {
  public:
    static audio::AudioSource* NewAudioSource(engine::GameObject* owner, std::string name, float minDistance,
                                              float maxDistance, float volume, audio::AudioClip* clip,
                                              bool loop, bool playNow, bool destroyAfterFinished);
    static audio::AudioSource* NewAudioSource(audio::AudioMixerGroup* mixer, engine::GameObject* owner,
                                              std::string name, float minDistance, float maxDistance,
                                              float volume, audio::AudioClip* clip, bool loop, bool playNow,
                                              bool destroyAfterFinished);
    static audio::AudioSource* NewAudioSource(engine::GameObject* owner, engine::Vector3 localPosition,
                                              std::string name, float minDistance, float maxDistance,
                                              float volume, audio::AudioClip* clip, bool loop, bool playNow,
                                              bool destroyAfterFinished);
    static audio::AudioSource* NewAudioSource(audio::AudioMixerGroup* mixer, engine::GameObject* owner,
                                              engine::Vector3 localPosition, std::string name,
                                              float minDistance, float maxDistance, float volume,
                                              audio::AudioClip* clip, bool loop, bool playNow,
                                              bool destroyAfterFinished);

  private:
    static audio::AudioSource* Make(AudioSourceRequest r);
};

}  // namespace vehicle

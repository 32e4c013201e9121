#include "platform/vehicle/VehicleAudio.hpp"

namespace vehicle {

std::function<audio::AudioSource*(const AudioSourceRequest&)> VehicleAudio::factory;

audio::AudioSource* VehicleAudio::Make(AudioSourceRequest r) {
    return factory ? factory(r) : nullptr;
}

audio::AudioSource* VehicleAudio::NewAudioSource(engine::GameObject* owner, std::string name,
                                                 float minDistance, float maxDistance, float volume,
                                                 audio::AudioClip* clip, bool loop, bool playNow,
                                                 bool destroyAfterFinished) {
    return Make({nullptr,
                 owner,
                 false,
                 {},
                 std::move(name),
                 minDistance,
                 maxDistance,
                 volume,
                 clip,
                 loop,
                 playNow,
                 destroyAfterFinished});
}
audio::AudioSource* VehicleAudio::NewAudioSource(audio::AudioMixerGroup* mixer, engine::GameObject* owner,
                                                 std::string name, float minDistance, float maxDistance,
                                                 float volume, audio::AudioClip* clip, bool loop,
                                                 bool playNow, bool destroyAfterFinished) {
    return Make({mixer,
                 owner,
                 false,
                 {},
                 std::move(name),
                 minDistance,
                 maxDistance,
                 volume,
                 clip,
                 loop,
                 playNow,
                 destroyAfterFinished});
}
audio::AudioSource* VehicleAudio::NewAudioSource(engine::GameObject* owner, engine::Vector3 localPosition,
                                                 std::string name, float minDistance, float maxDistance,
                                                 float volume, audio::AudioClip* clip, bool loop,
                                                 bool playNow, bool destroyAfterFinished) {
    return Make({nullptr, owner, true, localPosition, std::move(name), minDistance, maxDistance, volume, clip,
                 loop, playNow, destroyAfterFinished});
}
audio::AudioSource* VehicleAudio::NewAudioSource(audio::AudioMixerGroup* mixer, engine::GameObject* owner,
                                                 engine::Vector3 localPosition, std::string name,
                                                 float minDistance, float maxDistance, float volume,
                                                 audio::AudioClip* clip, bool loop, bool playNow,
                                                 bool destroyAfterFinished) {
    return Make({mixer, owner, true, localPosition, std::move(name), minDistance, maxDistance, volume, clip,
                 loop, playNow, destroyAfterFinished});
}

}  // namespace vehicle

/*
 * Turns a request for a sound into an audio source. The four overloads differ only in whether they
 * take a mixer and a position; they pack their arguments into one AudioSourceRequest and pass it
 * to Make. Make hands the request to the game's installed hook if there is one, and otherwise
 * builds the source itself.
 */
#include "platform/vehicle/VehicleAudio.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/vehicle/GameHooks.hpp"

namespace vehicle {

audio::AudioSource* VehicleAudio::Make(AudioSourceRequest r) {
    // With a hook in place nothing below runs: playing, looping and timed removal are then the
    // hook's to carry out, and it must handle a null owner itself.
    if (const auto& make = GameHooks::installed.makeAudioSource) return make(r);
    // No game factory: a plain source on its own child of the car.
    if (!r.owner) return nullptr;
    engine::GameObject* go = engine::CreateGameObject(r.name, &r.owner->transform());
    if (r.hasLocalPosition) go->transform().SetLocalPosition(r.localPosition);
    auto* s = go->AddComponent<audio::AudioSource>();
    s->playOnAwake = false;
    // The raw pointer is turned back into a shared one, which works only if a shared_ptr already
    // owns the clip; otherwise lock() gives null.
    s->clip = r.clip ? r.clip->weak_from_this().lock() : nullptr;
    s->volume = r.volume;
    s->loop = r.loop;
    s->minDistance = r.minDistance;
    s->maxDistance = r.maxDistance;
    // Both distances zero asks for a flat sound with no position; a range such as 5 to 50 makes it
    // fully positional.
    s->spatialBlend = (r.minDistance == 0 && r.maxDistance == 0) ? 0.0f : 1.0f;
    if (r.mixer) s->outputAudioMixerGroup = std::string(r.mixer->name());
    if (r.playNow) s->Play();
    // Removes the child object along with its source after the clip's length; with no clip there
    // is no length to wait for, so it stays.
    if (r.destroyAfterFinished && s->clip) engine::Destroy(go, s->clip->length());
    return s;
}

audio::AudioSource* VehicleAudio::NewAudioSource(engine::GameObject* owner, std::string name,
                                                 float minDistance, float maxDistance, float volume,
                                                 audio::AudioClip* clip, bool loop, bool playNow,
                                                 bool destroyAfterFinished) {
    return NewAudioSource(nullptr, owner, std::move(name), minDistance, maxDistance, volume, clip, loop,
                          playNow, destroyAfterFinished);
}
audio::AudioSource* VehicleAudio::NewAudioSource(audio::AudioMixerGroup* mixer, engine::GameObject* owner,
                                                 std::string name, float minDistance, float maxDistance,
                                                 float volume, audio::AudioClip* clip, bool loop,
                                                 bool playNow, bool destroyAfterFinished) {
    // Values fill the request in field order, so a field added or moved in the struct must be
    // followed here and in the two overloads with a position.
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

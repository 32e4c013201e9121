/*
 * Creates a game object for each sound, hangs it in a container below the owner, sets up its audio
 * source and, on request, starts it and schedules its removal. The overload without a mixer
 * forwards an empty mixer name to the full one. The filter helpers add their component to the
 * object of an existing source.
 */
#include "game/data/KL_CreateAudioSource.hpp"

#include "platform/audio/AudioFilters.hpp"
#include "platform/engine/Runtime.hpp"

audio::AudioSource* KL_CreateAudioSource::NewAudioSource(engine::GameObject* owner,
                                                         const std::string& audioName, float minDistance,
                                                         float maxDistance, float volume,
                                                         audio::AudioClipPtr audioClip, bool loop,
                                                         bool playNow, bool destroyAfterFinished) {
    return NewAudioSource(std::string_view(), owner, audioName, minDistance, maxDistance, volume,
                          std::move(audioClip), loop, playNow, destroyAfterFinished);
}

audio::AudioSource* KL_CreateAudioSource::NewAudioSource(std::string_view audioMixer,
                                                         engine::GameObject* owner,
                                                         const std::string& audioName, float minDistance,
                                                         float maxDistance, float volume,
                                                         audio::AudioClipPtr audioClip, bool loop,
                                                         bool playNow, bool destroyAfterFinished) {
    engine::GameObject* go = engine::CreateGameObject(audioName);
    // The owner must exist, as its transform is used right away.
    engine::Transform& ownerT = owner->transform();
    // The container is looked up by name: the first sound creates it, later ones of the same owner
    // join it.
    if (engine::Transform* container = ownerT.Find(kContainerName)) {
        go->transform().SetParent(container, true);
    } else {
        engine::GameObject* group = engine::CreateGameObject(std::string(kContainerName));
        group->transform().SetParent(&ownerT, false);
        go->transform().SetParent(&group->transform(), false);
    }
    // Done after parenting, so both branches above end at the owner's position and rotation.
    go->transform().SetPositionAndRotation(ownerT.position(), ownerT.rotation());

    auto* source = go->AddComponent<audio::AudioSource>();
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->volume = volume;
    // Copied rather than moved, because audioClip is read again for its length below.
    source->clip = audioClip;
    source->loop = loop;
    source->dopplerLevel = 0.5f;
    source->spatialBlend = (minDistance == 0 && maxDistance == 0) ? 0.0f : 1.0f;
    if (!audioMixer.empty()) source->outputAudioMixerGroup = std::string(audioMixer);

    source->playOnAwake = playNow;
    if (playNow) source->Play();

    // The delay is one clip length from now, whatever `loop` and `playNow` say, so a looping sound
    // goes after its first round. The returned source goes with its object and must not be used
    // after that.
    if (destroyAfterFinished) engine::Destroy(go, audioClip ? audioClip->length() : 0.0f);
    return source;
}

void KL_CreateAudioSource::NewHighPassFilter(audio::AudioSource* source, float freq, int level) {
    if (!source) return;
    auto* f = source->gameObject()->AddComponent<audio::AudioHighPassFilter>();
    f->cutoffFrequency = freq;
    f->highpassResonanceQ = static_cast<float>(level);
}

void KL_CreateAudioSource::NewLowPassFilter(audio::AudioSource* source, float freq) {
    if (!source) return;
    source->gameObject()->AddComponent<audio::AudioLowPassFilter>()->cutoffFrequency = freq;
}

#pragma once
// Sounds and sources for the audio tests.
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"

namespace audio_test {

// A sine clip of `hz` at `amplitude`.
inline audio::AudioClipPtr Sine(const std::string& name, float seconds, float amplitude, double hz) {
    return audio::AudioClip::FromGenerator(name, seconds, [=](double t) {
        return amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * t));
    });
}

// A source at `at` holding `clip`, not playing until the test plays it.
inline audio::AudioSource* PlaceSource(audio::AudioClipPtr clip, engine::Vector3 at, float blend) {
    auto* go = engine::CreateGameObject("Sound");
    go->transform().SetPosition(at);
    auto* s = go->AddComponent<audio::AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->spatialBlend = blend;
    return s;
}

}  // namespace audio_test

#pragma once
// Filters on a source's object. The low-pass is applied by the mixer; the high-pass keeps its
// settings only (nothing in the game uses it yet).
#include "platform/engine/Component.hpp"

namespace audio {

class AudioLowPassFilter : public engine::Component {
  public:
    float cutoffFrequency = 5000;
    float lowpassResonanceQ = 1;
};

class AudioHighPassFilter : public engine::Component {
  public:
    float cutoffFrequency = 5000;
    float highpassResonanceQ = 1;
};

}  // namespace audio

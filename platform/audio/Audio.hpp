#pragma once
// The audio system: finds the listener, places every playing source (distance attenuation and
// stereo pan) and hands the frame's voices to the mixer. With the SDL device the mixer runs in the
// device callback and reports play positions back; without it (headless, or no device) play time
// advances with the frame and clips end on their own.
#include <cstdint>

#include "platform/audio/AudioSource.hpp"

namespace audio {

class AudioListener;

class Audio {
  public:
    static constexpr int kMaxVoices = 64;
    // Headroom for a race with every source playing: the mix is scaled by the master gain, then a
    // peak limiter pulls the gain down at once when a sample would pass the ceiling (-1 dBFS) and
    // lets it back up over about a tenth of a second. Nothing reaches full scale, so nothing clips.
    static constexpr float kMasterGain = 0.7f;
    static constexpr float kCeiling = 0.89f;

    // Registers the frame step (Order 300). Falls back to the null backend, with one log line, when
    // the device cannot open.
    static void Initialize(bool useSdlDevice);
    static void Shutdown();
    static bool initialized();
    static bool usingDevice();

    // Mixes the voices of the last frame into interleaved stereo at 44.1 kHz, advancing them. The
    // device callback calls this; tests may call it directly on the null backend.
    static void MixInto(float* stereo, int frames);

    // Distance gain: 1 within minDistance; beyond it minDistance / d (logarithmic) or a straight fall
    // to 0 at maxDistance (linear). Past maxDistance the gain stays at its maxDistance value.
    static float Attenuation(RolloffMode mode, float minDistance, float maxDistance, float distance);

    // Voices handed to the mixer in the last frame.
    static int voiceCount();
    // The listener in use: the first active, enabled one (null: heard from the world origin).
    static AudioListener* listener();
};

}  // namespace audio

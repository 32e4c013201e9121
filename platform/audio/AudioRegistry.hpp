#pragma once
// The live sources, for the audio system (main thread only).
#include <cstdint>
#include <vector>

namespace audio {
class AudioSource;
namespace detail {
std::vector<AudioSource*>& Sources();
uint64_t NextVoiceId();
}  // namespace detail
}  // namespace audio

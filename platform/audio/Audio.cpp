/*
 * Turns the playing sources into sound in two halves. Once a frame Step works out gain and pan for
 * each source and publishes a list of voices; Mixer adds those voices up into stereo blocks, on
 * the device's thread when there is one. The mixer leaves reports of how far it got, and the next
 * Step takes play times and endings from them. A voice is known on both sides by its id and
 * generation: the same pair carries on, a new generation starts over. Without a device Step moves
 * the play times itself.
 */
#include "platform/audio/Audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/audio/AudioFilters.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/engine/Time.hpp"

namespace audio {

namespace detail {
std::vector<AudioSource*>& Sources() {
    // Never freed: sources may outlive the statics at exit.
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}
// Ids count up and are not handed out again, so a late report cannot be taken for another voice's.
uint64_t NextVoiceId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}
}  // namespace detail

namespace {

constexpr double kRate = AudioClip::kFrequency;
// A source the device never got to (over the voice limit) ends this long after its clip would.
constexpr double kDeviceGrace = 0.25;

// What the main thread tells the mixer about one voice this frame.
struct VoiceState {
    uint64_t id = 0;
    uint32_t generation = 0;
    AudioClipPtr clip;
    // Read only when a voice starts or restarts; after that the mixer keeps its own position.
    double startSample = 0;
    float gainL = 0, gainR = 0, pitch = 1;
    bool loop = false, paused = false;
    int priority = 128;
    // Cutoff in Hz; 0 turns the filter off.
    float lowpass = 0;
};

// What the mixer tells the main thread back.
struct Report {
    uint32_t generation = 0;
    // In clip samples, not seconds; Step divides by the clip's frequency.
    double position = 0;
    bool done = false;
};

// The mixer's side of a voice: s is replaced at each hand-off, while the other fields carry over
// from block to block.
struct Voice {
    VoiceState s;
    double position = 0;
    bool done = false;
    // The gains reached so far, gliding towards those in s.
    float curL = 0, curR = 0;
    float lp = 0;
};

// Uses two locks so the main thread does not wait for a whole block to be mixed. mixMutex_ covers
// a full Mix, with voices_ and the limiter; stateMutex_ covers pending_, the serials and reports_,
// and is taken only briefly. Code that needs both must take mixMutex_ first, as Mix and Clear do,
// or the two could deadlock.
class Mixer {
  public:
    // Main thread: the frame's voices. Hands back the previous list in `voices`, to be cleared
    // and filled again next frame without a new allocation.
    void Publish(std::vector<VoiceState>& voices) {
        std::lock_guard lock(stateMutex_);
        pending_.swap(voices);
        ++pendingSerial_;
    }
    // Main thread: the positions the mixer reached.
    std::unordered_map<uint64_t, Report> Reports() {
        std::lock_guard lock(stateMutex_);
        return reports_;
    }
    void Clear() {
        std::lock_guard mix(mixMutex_);
        std::lock_guard lock(stateMutex_);
        pending_.clear();
        voices_.clear();
        reports_.clear();
        ++pendingSerial_;
    }

    void Mix(float* out, int frames) {
        std::lock_guard mix(mixMutex_);
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
        {
            std::lock_guard lock(stateMutex_);
            // Blocks and frames keep their own pace. A block of 512 samples lasts about 11.6 ms
            // and a frame at 60 Hz 16.7 ms, so some blocks find no new list and carry on with the
            // voices they have. If two lists came in between, only the later one is applied.
            if (pendingSerial_ != appliedSerial_) {
                appliedSerial_ = pendingSerial_;
                Reconcile();
            }
        }
        const float inv = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
        for (Voice& v : voices_) {
            // Skipped voices stay in the list and are still reported, so Step learns of an ending
            // and a paused voice keeps its place.
            if (v.done || v.s.paused || !v.s.clip) continue;
            const AudioClip& clip = *v.s.clip;
            const double n = clip.samples();
            if (n <= 0) {
                v.done = true;
                continue;
            }
            // Clip samples to move per output sample: a clip at the output rate with pitch 1.5
            // moves 1.5. The pitch limits must match those in Step's advance, or the two sides'
            // play times drift apart.
            const double step =
                std::clamp(static_cast<double>(v.s.pitch), 0.0, 4.0) * clip.frequency() / kRate;
            // Weight of a one-pole low-pass filter: a cutoff of 1000 Hz gives about 0.13, so the
            // output moves 13% of the way to each new sample. A weight of 1 passes the sound
            // unchanged.
            const float a =
                v.s.lowpass > 0 ? static_cast<float>(1 - std::exp(-6.2831853 * v.s.lowpass / kRate)) : 1;
            // Gains glide across the block so volume and pan changes never click.
            const float dL = (v.s.gainL - v.curL) * inv, dR = (v.s.gainR - v.curR) * inv;
            for (int i = 0; i < frames; ++i) {
                float x = clip.Sample(v.position, v.s.loop);
                v.lp += a * (x - v.lp);
                v.curL += dL;
                v.curR += dR;
                out[2 * i] += v.lp * v.curL;
                out[2 * i + 1] += v.lp * v.curR;
                v.position += step;
                if (v.position >= n) {
                    if (!v.s.loop) {
                        v.done = true;
                        break;
                    }
                    // A remainder, not one subtraction: in a very short clip a single step can
                    // pass the end more than once. The fraction is kept, so the loop stays in
                    // time.
                    v.position = std::fmod(v.position, n);
                }
            }
            // Lands exactly on the target, dropping the rounding error of the many small
            // additions.
            v.curL = v.s.gainL;
            v.curR = v.s.gainR;
        }
        Master(out, frames);
        std::lock_guard lock(stateMutex_);
        // Built anew for each block, so voices that left the list leave no report behind.
        reports_.clear();
        for (const Voice& v : voices_) reports_[v.s.id] = {v.s.generation, v.position, v.done};
    }

  private:
    static constexpr float kMasterGain = Audio::kMasterGain;
    static constexpr float kCeiling = Audio::kCeiling;
    void Master(float* out, int frames) {
        // Share of the remaining gap closed per sample, for a time constant of 0.1 s: a gain of
        // 0.5 is back at about 0.82 after a tenth of a second.
        const float release = static_cast<float>(1.0 - std::exp(-1.0 / (0.1 * kRate)));
        for (int i = 0; i < frames; ++i) {
            float& l = out[2 * i];
            float& r = out[2 * i + 1];
            l *= kMasterGain;
            r *= kMasterGain;
            // One gain for both channels, set by the louder, so limiting does not shift the stereo
            // image.
            const float peak = std::max(std::fabs(l), std::fabs(r));
            // A peak of 1.78 at full gain asks for 0.89 / 1.78 = 0.5. Silence never reaches the
            // division, as 0 is not above the ceiling.
            const float wanted = peak * limiterGain_ > kCeiling ? kCeiling / peak : 1.0f;
            if (wanted < limiterGain_)
                limiterGain_ = wanted;
            else
                limiterGain_ += (1.0f - limiterGain_) * release;
            // The release step can lift a peak that sat right at the ceiling slightly over it; the
            // clamp cuts that off.
            l = std::clamp(l * limiterGain_, -kCeiling, kCeiling);
            r = std::clamp(r * limiterGain_, -kCeiling, kCeiling);
        }
    }
    float limiterGain_ = 1.0f;

    // Keeps the play position of voices that carry on; new or restarted ones start fresh.
    void Reconcile() {
        // Mix calls this with both locks held. Voices missing from pending_ are not copied over,
        // which is how a stopped sound goes quiet.
        std::vector<Voice> next;
        next.reserve(pending_.size());
        for (auto& s : pending_) {
            Voice v;
            auto it =
                std::find_if(voices_.begin(), voices_.end(), [&](const Voice& o) { return o.s.id == s.id; });
            if (it != voices_.end() && it->s.generation == s.generation) {
                v = *it;
            } else {
                v.position = s.startSample;
                // A new voice begins at its full gain, so the attack of a sound is not softened by
                // the glide.
                v.curL = s.gainL;
                v.curR = s.gainR;
            }
            // Must follow the copy above: gains, pitch and loop come from the new frame, position
            // and filter memory from the old voice.
            v.s = s;
            next.push_back(std::move(v));
        }
        voices_.swap(next);
    }

    std::mutex mixMutex_;    // one mix at a time
    std::mutex stateMutex_;  // the hand-off, held briefly
    std::vector<VoiceState> pending_;
    uint64_t pendingSerial_ = 0, appliedSerial_ = 0;
    std::vector<Voice> voices_;
    std::unordered_map<uint64_t, Report> reports_;
};

struct State {
    bool initialized = false;
    bool device = false;
    // Set only if Initialize started SDL's audio itself, so Shutdown leaves alone a subsystem that
    // was already running.
    bool ownsSubsystem = false;
    SDL_AudioDeviceID deviceId = 0;
    int voiceCount = 0;
    Mixer mixer;
    std::vector<VoiceState> voices;  // the frame's voices being gathered (main thread)
};
// Made on first use and never destroyed, so calls during exit still find it.
State& S() {
    static auto* s = new State();
    return *s;
}

void Callback(void*, Uint8* stream, int len) {
    // SDL gives the length in bytes; a stereo frame is 8, so 4096 bytes are 512 frames.
    S().mixer.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

struct Placement {
    float left = 0, right = 0;
};

// Blends flat and positional sound. At spatialBlend 0 only volume and panStereo count; at 1 only
// distance and direction shape the volume. In between both are weighted: a blend of 0.5 with an
// attenuation of 0.2 gives a gain of 0.6.
Placement Place(const AudioSource& src, const engine::Vector3& listenerPos,
                const engine::Quaternion& listenerRot, float volume) {
    float blend = engine::mathf::Clamp01(src.spatialBlend);
    float gain = volume;
    float pan = engine::mathf::Clamp(src.panStereo, -1.0f, 1.0f) * (1 - blend);
    if (blend > 0) {
        engine::Vector3 rel =
            src.gameObject() ? src.gameObject()->transform().position() - listenerPos : engine::Vector3(0);
        float d = engine::Magnitude(rel);
        float att = Audio::Attenuation(src.rolloffMode, src.minDistance, src.maxDistance, d);
        gain *= engine::mathf::LerpUnclamped(1, att, blend);
        // At the listener's own position there is no direction, and the division below would be by
        // zero.
        if (d > 1e-4f) {
            engine::Vector3 local = engine::Inverse(listenerRot) * rel;
            pan += blend * engine::mathf::Clamp(local.x / d, -1.0f, 1.0f);
        }
    }
    pan = engine::mathf::Clamp(pan, -1.0f, 1.0f);
    // The side the sound leans to keeps its full gain and the other drops: a pan of 0.25 gives
    // 0.75 left and 1 right.
    return {gain * std::min(1.0f, 1 - pan), gain * std::min(1.0f, 1 + pan)};
}

void Step() {
    State& st = S();
    AudioListener* ear = Audio::listener();
    engine::Vector3 earPos(0);
    engine::Quaternion earRot = engine::kIdentity;
    if (ear) {
        earPos = ear->transform().position();
        earRot = ear->transform().rotation();
    }
    const double dt = engine::Time::unscaledDeltaTime();
    auto reports = st.device ? st.mixer.Reports() : std::unordered_map<uint64_t, Report>{};
    std::vector<VoiceState>& voices = st.voices;
    voices.clear();

    // Returns whether the voice is still playing after this frame's advance.
    auto advance = [&](uint64_t id, uint32_t gen, const AudioClip& clip, double& time, bool loop, bool held,
                       float pitch) {
        // Time first moves by the frame's own estimate; a report of the same generation then
        // overrides it. The estimate alone carries voices without a report, such as those just
        // started or cut by the voice limit.
        const double len = clip.length();
        if (!held) time += dt * std::clamp(static_cast<double>(pitch), 0.0, 4.0);
        if (st.device) {
            auto it = reports.find(id);
            if (it != reports.end() && it->second.generation == gen) {
                if (it->second.done && !loop) return false;
                time = it->second.position / clip.frequency();
            }
            if (!loop && time >= len + kDeviceGrace) return false;
            // Keeps a looping time inside the clip; the length check avoids a remainder by zero.
            if (loop && len > 0) time = std::fmod(time, len);
            return true;
        }
        if (time < len) return true;
        if (!loop || len <= 0) return false;
        time = std::fmod(time, len);
        return true;
    };

    for (AudioSource* src : detail::Sources()) {
        // A source skipped here hands over no voice, so the mixer drops its sounds at the next
        // list.
        if (!src->gameObject() || !src->isActiveAndEnabled()) continue;
        if (src->playing_ && src->clip != src->playingClip_) src->Stop();  // a new clip stops the old one
        if (!src->playing_ && src->oneShots_.empty()) {
            src->gainL_ = src->gainR_ = 0;
            continue;
        }
        const bool held = src->paused_ || (AudioListener::pause && !src->ignoreListenerPause);
        float volume = src->mute ? 0.0f : std::max(0.0f, src->volume);
        if (!src->ignoreListenerVolume) volume *= std::max(0.0f, AudioListener::volume);
        if (!src->outputAudioMixerGroup.empty())
            if (const AudioMixerGroup* g = AudioMixerGroup::Get(src->outputAudioMixerGroup))
                volume *= g->mute ? 0.0f : std::max(0.0f, g->volume);
        Placement p = Place(*src, earPos, earRot, volume);
        // Zero while held, but the voices below still get the real gains: their paused flag
        // silences them and keeps their position.
        src->gainL_ = held ? 0 : p.left;
        src->gainR_ = held ? 0 : p.right;
        float lowpass = 0;
        if (auto* f = src->lowPass_.Get(src->gameObject()); f && f->enabled()) lowpass = f->cutoffFrequency;

        if (src->playing_) {
            if (!advance(src->id_, src->generation_, *src->playingClip_, src->time_, src->loop, held,
                         src->pitch)) {
                src->playing_ = false;
                src->time_ = 0;
                src->playingClip_.reset();
            } else {
                voices.push_back({src->id_, src->generation_, src->playingClip_, src->startTime_ * kRate,
                                  p.left, p.right, src->pitch, src->loop, held, src->priority, lowpass});
            }
        }
        auto& shots = src->oneShots_;
        for (size_t i = 0; i < shots.size();) {
            auto& o = shots[i];
            // Each shot has its own id, so generation 0 will do for them all. Shots never loop,
            // but share the source's pitch, pause and placement.
            if (!advance(o.id, 0, *o.clip, o.time, false, held, src->pitch)) {
                shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            voices.push_back({o.id, 0, o.clip, 0, p.left * o.volumeScale, p.right * o.volumeScale, src->pitch,
                              false, held, src->priority, lowpass});
            // Moves on only past a shot that was kept; after an erase the next one already sits at
            // i.
            ++i;
        }
        // Clears the pause once nothing is left to play, so it does not carry over to a later
        // sound.
        if (!src->playing_ && shots.empty()) src->paused_ = false;
    }
    if (voices.size() > static_cast<size_t>(Audio::kMaxVoices)) {
        // The lowest priority numbers stay, then the loudest. The sort is stable, so equal voices
        // keep their order and the cut does not flicker between them.
        std::stable_sort(voices.begin(), voices.end(), [](const VoiceState& a, const VoiceState& b) {
            if (a.priority != b.priority) return a.priority < b.priority;
            return a.gainL + a.gainR > b.gainL + b.gainR;
        });
        voices.resize(Audio::kMaxVoices);
    }
    st.voiceCount = static_cast<int>(voices.size());
    // A clip is rendered the first time a device is to play it, here rather than in the mixer's thread.
    if (st.device)
        for (auto& v : voices)
            if (v.clip) v.clip->Render();
    st.mixer.Publish(voices);
    voices.clear();  // last frame's list: its clips are let go here, outside the mixer's lock
}

class AudioSystem : public engine::System {
  public:
    int Order() const override { return 300; }
    void Render() override { Step(); }
};
AudioSystem g_system;

}  // namespace

void Audio::Initialize(bool useSdlDevice) {
    State& st = S();
    if (st.initialized) Shutdown();
    st.initialized = true;
    st.mixer.Clear();
    // Comes before any attempt at a device, so each early return below still leaves a working
    // silent backend.
    engine::Runtime::AddSystem(&g_system);
    if (!useSdlDevice) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                                 "), playing silently");
            return;
        }
        st.ownsSubsystem = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = Callback;
    // The final 0 allows no changes to the format: SDL converts if the hardware differs, so
    // Callback can count on float stereo at this rate.
    st.deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (st.deviceId == 0) {
        engine::Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                             "), playing silently");
        if (st.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        st.ownsSubsystem = false;
        return;
    }
    st.device = true;
    // SDL opens a device paused; callbacks start here.
    SDL_PauseAudioDevice(st.deviceId, 0);
}

void Audio::Shutdown() {
    State& st = S();
    if (st.deviceId) {
        // Closed before the mixer is cleared, so no callback runs during the rest of the
        // shut-down.
        SDL_CloseAudioDevice(st.deviceId);
        st.deviceId = 0;
    }
    if (st.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    st.ownsSubsystem = false;
    st.device = false;
    if (st.initialized) engine::Runtime::RemoveSystem(&g_system);
    st.initialized = false;
    st.voiceCount = 0;
    st.mixer.Clear();
}

bool Audio::initialized() {
    return S().initialized;
}
bool Audio::usingDevice() {
    return S().device;
}
void Audio::MixInto(float* stereo, int frames) {
    S().mixer.Mix(stereo, frames);
}
int Audio::voiceCount() {
    return S().voiceCount;
}

// With a minimum of 1, a maximum of 10 and a distance of 5.5, linear gives 1 - 4.5/9 = 0.5 and
// logarithmic 1/5.5, about 0.18. The minimum is raised to at least 0.001 and the maximum to at
// least the minimum, so neither formula divides by zero.
float Audio::Attenuation(RolloffMode mode, float minDistance, float maxDistance, float distance) {
    float mn = std::max(minDistance, 1e-3f);
    float mx = std::max(maxDistance, mn);
    float d = std::min(std::max(distance, 0.0f), mx);
    if (d <= mn) return 1;
    if (mode == RolloffMode::Linear) return mx > mn ? 1 - (d - mn) / (mx - mn) : 0.0f;
    return mn / d;
}

// Makes the group on first request, so the result is never null. Groups are not removed, so the
// pointer can be kept.
AudioMixerGroup* AudioMixerGroup::Get(std::string_view name) {
    static auto* groups = new std::map<std::string, std::unique_ptr<AudioMixerGroup>, std::less<>>();
    auto it = groups->find(name);
    if (it == groups->end())
        it = groups->emplace(std::string(name), std::make_unique<AudioMixerGroup>(std::string(name))).first;
    return it->second.get();
}

AudioListener* Audio::listener() {
    // The camera's listener rarely changes: look again only when the last one is gone or off.
    static engine::Ref<AudioListener> cached;
    if (AudioListener* l = cached.Get(); l && l->isActiveAndEnabled()) return l;
    // With no listener in the scene this search runs again on each call.
    cached = engine::FindObjectOfType<AudioListener>();
    return cached.Get();
}

}  // namespace audio

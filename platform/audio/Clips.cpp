/*
 * Turns sound definitions into sample buffers and keeps the clips by name. Get looks a definition
 * up in the bank, which is loaded on first need, and caches a clip that carries a recipe for it.
 * Rendering takes each layer through its notes, oscillator, envelope and filters, adds the layers
 * up and holds the peak down. One mutex guards the bank, the cached clips and the names already
 * reported; rendering works from a definition alone and runs outside it.
 */
#include "platform/audio/Clips.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = AudioClip::kFrequency;

struct Library {
    std::mutex mutex;
    std::shared_ptr<SoundBank> bank;
    bool loaded = false;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::set<std::string, std::less<>> reported;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Call with the library's mutex held. The flag is set before the load, so a missing file is tried
// and logged once, until Unload clears it.
const SoundBank* Bank(Library& lib) {
    if (!lib.loaded) {
        lib.loaded = true;
        lib.bank = engine::Resources::Load<SoundBank>("sounds");
        if (!lib.bank) engine::Log::Error("audio: no sound definitions (assets/sounds.json)");
    }
    return lib.bank.get();
}

struct Noise {
    uint32_t s;
    // A state of 0 would stay 0 through every shift and xor, so that seed is swapped for a fixed
    // one.
    explicit Noise(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// FNV-1a. It seeds the noise from the sound's name, so a sound renders the same on every run.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

enum class WaveKind { Sine, Square, Saw, Triangle, Noise, Harmonics };

// Harmonics win over any named wave, which is then not even checked. An unknown name is logged and
// sounds as a sine.
WaveKind KindOf(const SoundLayer& l, const std::string& sound) {
    if (!l.harmonics.empty()) return WaveKind::Harmonics;
    if (l.wave == "sine") return WaveKind::Sine;
    if (l.wave == "square") return WaveKind::Square;
    if (l.wave == "saw") return WaveKind::Saw;
    if (l.wave == "triangle") return WaveKind::Triangle;
    if (l.wave == "noise") return WaveKind::Noise;
    engine::Log::Error("audio: sound '" + sound + "': unknown wave '" + l.wave + "'");
    return WaveKind::Sine;
}

// Phase counts cycles and only its fraction matters: at 0.25 the saw gives -0.5 and the triangle
// 0. Noise ignores phase and draws its next value.
float Wave(WaveKind kind, const SoundLayer& l, double phase, Noise& noise) {
    double p = phase - std::floor(phase);
    switch (kind) {
        case WaveKind::Harmonics: {
            double sum = 0, norm = 0;
            for (size_t k = 0; k < l.harmonics.size(); ++k) {
                sum += l.harmonics[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * p);
                // Dividing by the summed sizes keeps the result within -1..1: partials 1 and 0.5
                // are divided by 1.5.
                norm += std::fabs(l.harmonics[k]);
            }
            return norm > 0 ? static_cast<float>(sum / norm) : 0.0f;
        }
        case WaveKind::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case WaveKind::Saw:
            return static_cast<float>(2 * p - 1);
        case WaveKind::Triangle:
            return static_cast<float>(4 * std::fabs(p - 0.5) - 1);
        case WaveKind::Noise:
            return noise.Next();
        case WaveKind::Sine:
            break;
    }
    return static_cast<float>(std::sin(kTwoPi * p));
}

// Level at `t` seconds into a note of `len` seconds. With attack 0.1, decay 0.2 and sustain 0.5, t
// = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75. The release multiplies whatever stage is running, so a
// note too short to reach its sustain still fades out.
float Envelope(const SoundLayer& l, double t, double len) {
    double e;
    if (l.attack > 0 && t < l.attack) {
        e = t / l.attack;
    } else if (l.decay > 0 && t < l.attack + l.decay) {
        e = 1 - (1 - l.sustain) * (t - l.attack) / l.decay;
    } else {
        e = l.sustain;
    }
    if (l.release > 0 && t > len - l.release) e *= std::max(0.0, (len - t) / l.release);
    return static_cast<float>(std::max(0.0, e));
}

struct Note {
    double start, length, freq;
};

// Tries "x", then a note name, then a plain number in Hz, which must fill the whole token. Callers
// drop a token that yields 0.
double ParseFrequency(const std::string& token, const SoundLayer& l, const std::string& sound) {
    if (token == "x") return l.freq;
    if (float f = Clips::NoteFrequency(token); f > 0) return f;
    char* end = nullptr;
    double v = std::strtod(token.c_str(), &end);
    if (end && *end == 0 && v > 0) return v;
    engine::Log::Error("audio: sound '" + sound + "': '" + token + "' is not a note");
    return 0;
}

std::vector<Note> Notes(const SoundLayer& l, double dur, const std::string& sound) {
    std::vector<Note> out;
    if (l.kind == "chord") {
        for (auto& n : l.notes)
            if (double f = ParseFrequency(n, l, sound); f > 0) out.push_back({0, dur, f});
    } else if (l.kind == "sequence") {
        if (l.pattern.empty() || l.step <= 0) return out;
        double t = 0;
        // The pattern repeats until the layer is full. The small slack keeps rounding in the
        // summed steps from adding a sliver of a note at the end.
        for (size_t i = 0; t < dur - 1e-9; i = (i + 1) % l.pattern.size()) {
            const std::string& entry = l.pattern[i];
            auto slash = entry.find('/');
            // With step 0.25 and noteLength 0.9, "C4 E4/2" sounds both notes for 0.45 s and moves
            // on 0.5 s. The floor of 1 keeps time advancing on "/0", or the loop would not end.
            int steps = slash == std::string::npos ? 1 : std::max(1, std::atoi(entry.c_str() + slash + 1));
            std::istringstream tokens(entry.substr(0, slash));
            std::string tok;
            double len = std::min(static_cast<double>(steps * l.step * l.noteLength), dur - t);
            while (tokens >> tok)
                if (tok != "-")
                    if (double f = ParseFrequency(tok, l, sound); f > 0) out.push_back({t, len, f});
            t += steps * l.step;
        }
    } else {
        out.push_back({0, dur, l.freq});
    }
    return out;
}

// Two one-pole sections; on a loop the filter runs over the clip twice so its state is warm at the
// loop point and the wrap has no click.
void LowPass(std::vector<float>& buf, const SoundLayer& l, bool loop) {
    if (l.cutoff <= 0) return;
    float y1 = 0, y2 = 0;
    const size_t n = buf.size();
    std::vector<float> src = buf;
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        float a = 0;
        for (size_t i = 0; i < n; ++i) {
            // A sweeping cutoff moves in small steps; 64 samples is well under a millisecond and a half.
            if (i % 64 == 0) {
                double k = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
                // The sweep is even in pitch, not in Hz: from 200 to 3200 it passes 800 halfway.
                // The limit below keeps the cutoff under half the sample rate.
                double fc = l.cutoffEnd > 0 ? l.cutoff * std::pow(l.cutoffEnd / l.cutoff, k) : l.cutoff;
                a = static_cast<float>(1 - std::exp(-kTwoPi * std::min(fc, kRate * 0.45) / kRate));
            }
            y1 += a * (src[i] - y1);
            y2 += a * (y1 - y2);
            if (pass == 1) buf[i] = y2;
        }
    }
}

// Follows the slow part of the signal with a one-pole low-pass and subtracts it. A loop gets the
// same warming pass as in LowPass.
void HighPass(std::vector<float>& buf, const SoundLayer& l, bool loop) {
    if (l.highpass <= 0) return;
    float a = static_cast<float>(1 - std::exp(-kTwoPi * l.highpass / kRate));
    float low = 0;
    std::vector<float> src = buf;
    for (int pass = loop ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < buf.size(); ++i) {
            low += a * (src[i] - low);
            if (pass == 1) buf[i] = src[i] - low;
        }
}

// Whole cycles over the clip, so a loop joins up.
double Rate(double hz, const SoundDefinition& def) {
    // A 2.6 Hz rate on a 1.5 s loop makes 3.9 cycles, rounded to 4, so it becomes 2.667 Hz. At
    // least one cycle is kept, while a rate of 0 stays 0.
    if (!def.loop || hz <= 0 || def.length <= 0) return hz;
    return std::max(1.0, std::round(hz * def.length)) / def.length;
}

void RenderLayer(const SoundDefinition& def, size_t index, std::vector<float>& out) {
    const SoundLayer& l = def.layers[index];
    const size_t total = out.size();
    size_t s0 = static_cast<size_t>(std::max(0.0, std::round(static_cast<double>(l.start) * kRate)));
    if (s0 >= total) return;
    double dur = l.duration > 0 ? l.duration : def.length - l.start;
    // The layer is cut at the end of the clip: 0.3 s starting at 0.5 in a 0.6 s clip leaves 4410
    // samples. The duration is then taken again from that count, so notes and their releases end
    // at the real cut.
    size_t n = std::min(total - s0, static_cast<size_t>(std::max(0.0, std::round(dur * kRate))));
    dur = static_cast<double>(n) / kRate;
    std::vector<float> buf(n, 0.0f);
    // The index shifts the seed, so noise layers of one sound differ from each other.
    Noise noise(Hash(def.name) + static_cast<uint32_t>(index) * 7919u);
    const bool isEngine = l.kind == "engine";
    if (!isEngine && l.kind != "tone" && l.kind != "chord" && l.kind != "sequence")
        engine::Log::Error("audio: sound '" + def.name + "': unknown layer kind '" + l.kind + "'");
    const WaveKind wave = KindOf(l, def.name);
    const double vibRate = Rate(l.vibratoRate, def), tremRate = Rate(l.tremoloRate, def);

    for (const Note& note : Notes(l, dur, def.name)) {
        double f0 = Rate(note.freq, def);
        double f1 = l.freqEnd > 0 ? l.freqEnd : f0;
        size_t a = static_cast<size_t>(note.start * kRate);
        // The inner minimum stops the unsigned subtraction from wrapping when a note starts past
        // the buffer, and keeps a + i below n.
        size_t m = std::min(n - std::min(n, a), static_cast<size_t>(note.length * kRate));
        double phase = 0, firing = 0;
        for (size_t i = 0; i < m; ++i) {
            double t = static_cast<double>(i) / kRate;
            double k = m > 1 ? static_cast<double>(i) / static_cast<double>(m - 1) : 0;
            double f = f0 == f1 ? f0 : f0 * std::pow(f1 / f0, k);
            // A pitchDrop of 1 starts at twice the pitch; after 0.04 s the excess has fallen to
            // about 0.37.
            if (l.pitchDrop > 0) f *= 1 + l.pitchDrop * std::exp(-t * 25);
            double tAbs = note.start + t;
            if (l.vibratoDepth > 0) f *= 1 + l.vibratoDepth * std::sin(kTwoPi * vibRate * tAbs);
            // Phase is summed step by step because the frequency may change at each sample;
            // computing it as f * t would make the wave jump.
            phase += f / kRate;
            float v;
            if (isEngine) {
                // Uneven firing: every other stroke a little weaker, with rumble riding on the pulse.
                firing += f * 0.5 / kRate;
                float pulse = Wave(wave, l, phase, noise);
                // Runs at half the pulse rate and swings between 0.6 and 1.
                float lump = static_cast<float>(0.8 + 0.2 * std::sin(kTwoPi * firing));
                float rumble = l.rumble * noise.Next() * (0.6f + 0.4f * std::fabs(pulse));
                v = (pulse * (1 - l.rumble * 0.5f) + rumble) * lump;
            } else {
                v = Wave(wave, l, phase, noise);
            }
            // Tremolo only lowers the level: a depth of 0.3 moves it between 0.7 and 1.
            if (l.tremoloDepth > 0)
                v *=
                    static_cast<float>(1 - l.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * tremRate * tAbs)));
            buf[a + i] += v * Envelope(l, t, note.length);
        }
    }
    // The filters see this layer alone, before its gain and before it joins the others, so one
    // layer's cutoff leaves the rest untouched.
    LowPass(buf, l, def.loop);
    HighPass(buf, l, def.loop);
    for (size_t i = 0; i < n; ++i) out[s0 + i] += buf[i] * l.gain;
}

}  // namespace

// Takes a letter in either case, an optional # or b, and exactly one octave digit. "A4" gives (4 +
// 1) * 12 + 9 = 69, hence 440 Hz; "C4" gives 60, about 261.6 Hz.
float Clips::NoteFrequency(std::string_view note) {
    if (note.size() < 2) return 0;
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semi;
        ++i;
    } else if (note[i] == 'b') {
        --semi;
        ++i;
    }
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return 0;
    int octave = note[i] - '0';
    int midi = (octave + 1) * 12 + semi;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

namespace {
// Get promises this count before rendering and Render sizes its buffer with it, so both must use
// the same rounding.
size_t SampleCount(const SoundDefinition& def) {
    return static_cast<size_t>(std::max(0.0, std::round(static_cast<double>(def.length) * kRate)));
}

std::vector<float> Render(const SoundDefinition& def) {
    std::vector<float> out(SampleCount(def), 0.0f);
    for (size_t i = 0; i < def.layers.size(); ++i) RenderLayer(def, i, out);
    float peak = 0;
    for (float& v : out) {
        v *= def.gain;
        peak = std::max(peak, std::fabs(v));
    }
    // Only a clip that is too loud is scaled, and as a whole, so its shape is kept: a peak of 1.4
    // multiplies every sample by 0.7.
    if (peak > 0.98f)
        for (float& v : out) v *= 0.98f / peak;
    return out;
}
}  // namespace

AudioClipPtr Clips::Synthesise(const SoundDefinition& def) {
    return std::make_shared<AudioClip>(def.name, Render(def));
}

// The pointer leads into the bank, so do not keep it across Unload.
const SoundDefinition* Clips::Definition(std::string_view name) {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (const SoundBank* bank = Bank(lib))
        for (auto& d : bank->sounds)
            if (d.name == name) return &d;
    return nullptr;
}

AudioClipPtr Clips::Get(std::string_view name) {
    auto& lib = Lib();
    std::unique_lock lock(lib.mutex);
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    const SoundDefinition* def = nullptr;
    if (const SoundBank* bank = Bank(lib))
        for (auto& d : bank->sounds)
            if (d.name == name) def = &d;
    if (!def) {
        if (lib.reported.emplace(name).second)
            engine::Log::Warning("audio: no sound named '" + std::string(name) + "'");
        return nullptr;
    }
    // The samples are made when first read: a headless race that never mixes never pays for them.
    AudioClipPtr clip =
        std::make_shared<AudioClip>(def->name, SampleCount(*def), [d = *def] { return Render(d); });
    // The recipe owns a copy of the definition, so a clip still held elsewhere can render after
    // Unload.
    lib.clips.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::string> Clips::Names() {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    std::vector<std::string> out;
    if (const SoundBank* bank = Bank(lib))
        for (auto& d : bank->sounds) out.push_back(d.name);
    return out;
}

// Names gives the mutex back before Get takes it again, since it cannot be locked twice by one
// thread.
void Clips::Preload() {
    for (const auto& name : Names())
        if (auto clip = Get(name)) clip->Render();
}

// Clips held elsewhere live on through their own handles; the next lookup asks for the bank again.
void Clips::Unload() {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.clips.clear();
    lib.reported.clear();
    lib.bank.reset();
    lib.loaded = false;
}

}  // namespace audio

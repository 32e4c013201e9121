#pragma once
// The game's sounds by name, synthesised on first use from the definitions in assets/sounds.json.
//
// A definition is a list of layers mixed into one mono clip:
//   {"name": "horn", "length": 0.6, "loop": false, "gain": 1,
//    "layers": [{"kind": "tone", "wave": "saw", "freq": 330, "cutoff": 2000, "attack": 0.01, ...}]}
// Layer kinds: "tone" (one oscillator, optionally sweeping from freq to freqEnd), "chord" (notes
// together), "sequence" (a pattern of steps, each "C4 E4/2": notes played together, then the step
// count; "-" rests, "x" is a hit at freq) and "engine" (a firing pulse with harmonics and rumble).
// Waves: sine, square, saw, triangle, noise. Every layer has an envelope (attack, decay, sustain,
// release), a low-pass cutoff (sweeping to cutoffEnd), vibrato and tremolo. Looping clips round
// every rate to whole cycles of the clip so the loop point is seamless.
//
// Names the game uses: engine_idle, engine_low, engine_high (loops of a four-cylinder recorded at
// 1080, 1800 and 3300 rpm: the car plays them at pitch = rpm / recorded rpm), horn, siren, bomb_beep, click,
// whoosh, crash, near_miss, count_tick, countdown_beep, countdown_go, nitro, win, lose, coin, explosion,
// slide, music_menu, music_race, music_race_2 (loops).
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/engine/Reflect.hpp"

namespace audio {

struct SoundLayer {
    std::string kind = "tone";
    std::string wave = "sine";
    float freq = 440;
    float freqEnd = 0;  // 0: no sweep
    std::vector<std::string> notes;
    std::vector<std::string> pattern;
    float step = 0.25f;       // seconds per pattern step
    float noteLength = 0.9f;  // part of its steps a note sounds
    float pitchDrop = 0;      // a note starts this much above its pitch and falls to it (drums)
    float start = 0;
    float duration = 0;  // 0: to the end of the clip
    float gain = 0.5f;
    float attack = 0.005f, decay = 0.05f, sustain = 1.0f, release = 0.05f;
    float cutoff = 0, cutoffEnd = 0;  // low-pass in Hz, 0: none
    float highpass = 0;
    float vibratoRate = 0, vibratoDepth = 0;  // depth as a part of the frequency
    float tremoloRate = 0, tremoloDepth = 0;
    std::vector<float> harmonics;  // partial amplitudes, replacing the wave when given
    float rumble = 0;              // engine: noise mixed into the firing pulse
    ENGINE_REFLECT(kind, wave, freq, freqEnd, notes, pattern, step, noteLength, pitchDrop, start, duration,
                   gain, attack, decay, sustain, release, cutoff, cutoffEnd, highpass, vibratoRate,
                   vibratoDepth, tremoloRate, tremoloDepth, harmonics, rumble)
};

struct SoundDefinition {
    std::string name;
    float length = 1;
    bool loop = false;
    float gain = 1;
    std::vector<SoundLayer> layers;
    ENGINE_REFLECT(name, length, loop, gain, layers)
};

struct SoundBank {
    std::vector<SoundDefinition> sounds;
    ENGINE_REFLECT(sounds)
};

class Clips {
  public:
    // The clip of that name, synthesised once, when its samples are first read; null (with one log
    // line per name) when unknown.
    static AudioClipPtr Get(std::string_view name);
    // Synthesises every clip now (about a quarter of a second), so a race never waits on one.
    static void Preload();
    // Every defined name, in file order.
    static std::vector<std::string> Names();
    static const SoundDefinition* Definition(std::string_view name);
    // Synthesises a definition (no caching).
    static AudioClipPtr Synthesise(const SoundDefinition& def);
    // Note name ("A4", "F#3", "Bb2") to Hz; 0 when it is not a note.
    static float NoteFrequency(std::string_view note);
    // Forgets synthesised clips and definitions (tests that edit the file).
    static void Unload();
};

}  // namespace audio

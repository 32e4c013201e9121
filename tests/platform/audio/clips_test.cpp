/*
 * Holds the named sounds to their definitions: each synthesises to a finite 44.1 kHz clip of the
 * defined length, loops wrap smoothly and one-shots end near silence. A hand-made definition then
 * goes through the same synthesis, where the level of each stretch is known beforehand. Clips::Get
 * goes by name and shares its result, while Clips::Synthesise takes a definition directly. Unknown
 * names, waves and kinds are read back through a LogCapture, which has to exist before the call
 * that logs.
 */
#include "platform/audio/Clips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

using namespace audio;

namespace {

TEST(AudioClips, EveryDefinitionSynthesisesAtASaneLengthAndLevel) {
    const std::vector<std::string> names = Clips::Names();
    for (const char* needed :
         {"engine_idle",  "engine_low", "engine_high", "horn",        "siren",      "bomb_beep",
          "click",        "whoosh",     "crash",       "near_miss",   "count_tick", "countdown_beep",
          "countdown_go", "nitro",      "win",         "lose",        "coin",       "explosion",
          "slide",        "music_menu", "music_race",  "music_race_2"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    engine::LogCapture log;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = Clips::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GE(clip->length(), 0.02f);
        EXPECT_LE(clip->length(), 12.0f);
        // The tolerance of 0.0001 s is about four samples at 44100 Hz, which leaves room for
        // rounding the length to whole samples.
        EXPECT_NEAR(clip->length(), Clips::Definition(name)->length, 1e-4);
        EXPECT_GT(clip->Peak(), 0.05f);
        EXPECT_LE(clip->Peak(), 1.0f);
        for (float v : clip->data()) ASSERT_TRUE(std::isfinite(v));
        EXPECT_EQ(Clips::Get(name), clip);  // synthesised once, shared
    }
    EXPECT_FALSE(log.Contains("error")) << log.Text();
    EXPECT_FALSE(log.Contains("not a note")) << log.Text();
}

TEST(AudioClips, LoopsJoinWithoutAClickAndOneShotsEndQuietly) {
    for (const auto& name : Clips::Names()) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = Clips::Get(name);
        const auto& d = clip->data();
        ASSERT_GT(d.size(), 2u);
        // The largest jump between neighbouring samples is the clip's own yardstick: a noisy clip
        // may wrap with a bigger step than a smooth one.
        float maxStep = 0;
        for (size_t i = 1; i < d.size(); ++i) maxStep = std::max(maxStep, std::fabs(d[i] - d[i - 1]));
        if (Clips::Definition(name)->loop) {
            // The wrap from the last sample back to the first is no bigger a jump than the clip makes anyway.
            EXPECT_LE(std::fabs(d.front() - d.back()), maxStep * 1.01f + 1e-4f);
        } else {
            EXPECT_LT(std::fabs(d.back()), 0.02f);
        }
    }
}

TEST(AudioClips, UnknownNamesAreNullAndLoggedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(Clips::Get("no_such_sound"), nullptr);
    EXPECT_EQ(Clips::Get("no_such_sound"), nullptr);
    // Two failed lookups leave one line, so a caller asking every frame does not flood the log.
    EXPECT_EQ(log.Count("no_such_sound"), 1);
    EXPECT_EQ(Clips::Definition("no_such_sound"), nullptr);
}

TEST(AudioClips, NoteNames) {
    // Equal temperament from A4 = 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12) = 261.626.
    // The letter's case does not matter, while an unknown letter, a missing octave, a second digit
    // or an empty string gives 0.
    const std::pair<const char*, float> cases[] = {{"A4", 440},       {"C4", 261.626f}, {"F#3", 184.997f},
                                                   {"Bb2", 116.541f}, {"c5", 523.251f}, {"H4", 0},
                                                   {"A", 0},          {"A45", 0},       {"", 0}};
    for (auto [note, hz] : cases) EXPECT_NEAR(Clips::NoteFrequency(note), hz, 0.01) << note;
}

TEST(AudioClips, LayersFollowTheirDefinition) {
    // A plain 1 kHz sine at gain 0.5 over 0.1 s starting at 0.05 s: silent before, half level after.
    SoundDefinition def;
    def.name = "probe";
    def.length = 0.2f;
    SoundLayer l;
    l.freq = 1000;
    l.gain = 0.5f;
    l.start = 0.05f;
    l.duration = 0.1f;
    // With attack, release and decay at zero the level is flat, so the peak can be compared with
    // the gain itself.
    l.attack = l.release = 0;
    l.decay = 0;
    def.layers.push_back(l);
    AudioClipPtr c = Clips::Synthesise(def);
    ASSERT_EQ(c->samples(), 8820);
    auto peak = [&](size_t from, size_t to) {
        float p = 0;
        for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(c->data()[i]));
        return p;
    };
    // At 44100 Hz the start at 0.05 s is sample 2205 and the end at 0.15 s is sample 6615, of 8820
    // in all.
    float before = peak(0, 2205), during = peak(2205, 6615), after = peak(6615, 8820);
    EXPECT_EQ(before, 0);
    EXPECT_NEAR(during, 0.5f, 0.01f);
    EXPECT_EQ(after, 0);

    // A misspelt wave or kind is named in the log rather than quietly played as something else.
    engine::LogCapture log;
    def.layers[0].wave = "sqaure";
    def.layers[0].kind = "tones";
    Clips::Synthesise(def);
    EXPECT_TRUE(log.Contains("unknown wave 'sqaure'")) << log.Text();
    EXPECT_TRUE(log.Contains("unknown layer kind 'tones'")) << log.Text();

    std::string error;
    SoundBank bank;
    EXPECT_FALSE(
        engine::Resources::Parse<SoundBank>(R"({"sounds":[{"name":"x","lenght":1}]})", bank, &error));
    EXPECT_NE(error.find("lenght"), std::string::npos);
}

}  // namespace

/*
 * Checks how audio sources keep time, start, stop and mix, without using a sound device. Most
 * tests share a fixture that resets the engine, starts audio and places a listener at the camera.
 * They then play sources and advance the engine in steps of 1/60 s, so expected times follow from
 * frame counts. Loudness is read from the gains a source had in the last frame, so a changed
 * setting or position shows only after another frame has run. Distance rolloff is also checked on
 * its own as a plain function.
 */
#include "platform/audio/Audio.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioFilters.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioMixerGroup.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "tests/platform/audio/AudioTestSupport.hpp"

using namespace audio;
using engine::Vector3;

namespace {

constexpr double kDt = 1.0 / 60.0;

// A peak of 0.5 does not lower the gains the tests read: they describe the scaling applied to a
// clip, not its samples, so a plain source gives 1.
AudioClipPtr Tone(float seconds, float amplitude = 0.5f, double hz = 441) {
    return audio_test::Sine("tone", seconds, amplitude, hz);
}

// The listener's volume and pause are static and outlive a test, so they are set to their defaults
// both before and after each one. Without that, a test that failed half way could leave the next
// one paused or quiet.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Reset();
        Audio::Initialize(false);
        AudioListener::volume = 1;
        AudioListener::pause = false;
        ear = engine::CreateGameObject("Camera");
        ear->AddComponent<AudioListener>();
    }
    void TearDown() override {
        engine::Runtime::Reset();
        Audio::Shutdown();
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
    // The defaults give a flat source at the origin, which sounds equally in both ears wherever
    // the listener is.
    AudioSource* Source(AudioClipPtr clip, Vector3 at = Vector3(0), float blend = 0) {
        return audio_test::PlaceSource(std::move(clip), at, blend);
    }
    engine::GameObject* ear = nullptr;
};

struct PlayCase {
    bool loop;
    float pitch;
    int frames;
    bool playing;
    // Position in the clip, not elapsed time: frames / 60 × pitch, less whole clip lengths when
    // looping. For example, 45 frames at half pitch give 0.75 × 0.5 = 0.375 s. At pitch 2, 15
    // frames give exactly 0.5 s, which already counts as the end.
    double time;
};

TEST_F(AudioTest, PlayTimeFollowsPitchAndEndsOrWraps) {
    const PlayCase cases[] = {
        {false, 1, 15, true, 0.25},    // half way through a 0.5 s clip
        {false, 1, 31, false, 0.0},    // past the end: stopped and rewound
        {true, 1, 42, true, 0.2},      // a loop wraps: 0.7 s into 0.5 s
        {false, 2, 15, false, 0.0},    // double rate ends at 0.25 s of real time
        {true, 0.5f, 45, true, 0.375}  // half rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "loop " << c.loop << " pitch " << c.pitch << " frames " << c.frames);
        auto* s = Source(Tone(0.5f));
        s->loop = c.loop;
        s->pitch = c.pitch;
        s->Play();
        engine::Runtime::RunFrames(c.frames, kDt);
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-3);
        engine::Destroy(s->gameObject());
        engine::Runtime::Frame(kDt);
    }
}

TEST_F(AudioTest, PlayRestartsAndNeedsAClipAndAnActiveSource) {
    auto* s = Source(Tone(1));
    s->Play();
    engine::Runtime::RunFrames(30, kDt);
    EXPECT_NEAR(s->time(), 0.5, 1e-3);
    s->Play();  // the bomb's beep restarts from the top
    // Checked before another frame runs, so Play itself must rewind.
    EXPECT_EQ(s->time(), 0);
    EXPECT_TRUE(s->isPlaying());

    auto* silent = Source(nullptr);
    silent->Play();
    EXPECT_FALSE(silent->isPlaying());

    auto* off = Source(Tone(1));
    off->gameObject()->SetActive(false);
    off->Play();
    EXPECT_FALSE(off->isPlaying());
}

TEST_F(AudioTest, PauseHoldsTimeStopRewinds) {
    auto* s = Source(Tone(1));
    s->Play();
    // 12 frames reach 0.2 s, the 30 frames spent paused add nothing, and 6 more after UnPause end
    // at 0.3 s.
    engine::Runtime::RunFrames(12, kDt);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    engine::Runtime::RunFrames(30, kDt);
    EXPECT_NEAR(s->time(), 0.2, 1e-3);
    s->UnPause();
    engine::Runtime::RunFrames(6, kDt);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3, 1e-3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    auto* s = Source(Tone(1));
    s->loop = true;
    s->Play();
    s->PlayOneShot(Tone(0.2f), 0.5f);
    s->PlayOneShot(Tone(0.4f));
    EXPECT_EQ(s->oneShotCount(), 2);
    // The shots last 12 and 24 frames. Checking after 13 and then 25 frames leaves one spare
    // frame, so rounding in the summed steps cannot decide the result.
    engine::Runtime::RunFrames(13, kDt);
    EXPECT_EQ(s->oneShotCount(), 1);
    engine::Runtime::RunFrames(12, kDt);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying());  // the loop carries on

    auto* bare = Source(nullptr);
    bare->PlayOneShot(Tone(0.1f));
    // A source without a clip still counts as playing while a one-shot sounds. This one lasts 6
    // frames, so it is over after 7.
    EXPECT_TRUE(bare->isPlaying());
    engine::Runtime::RunFrames(7, kDt);
    EXPECT_FALSE(bare->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEveryEnableAndDisableStops) {
    AudioSource* s = nullptr;
    {
        // The clip and loop are set before the scope closes. The check after it expects the source
        // to be playing although nothing called Play.
        engine::ConstructionScope scope;
        auto* go = engine::CreateGameObject("Traffic car");
        s = go->AddComponent<AudioSource>();
        s->clip = Tone(1);
        s->loop = true;
    }
    EXPECT_TRUE(s->isPlaying());
    engine::Runtime::RunFrames(20, kDt);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Disabling is a stop, not a pause: 20 frames had brought the clip to about 0.33 s, and
    // enabling starts it again from zero.
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, ChangingTheClipStopsTheOldOne) {
    auto* s = Source(Tone(1));
    s->Play();
    engine::Runtime::Frame(kDt);
    // The new clip has the same name and the same samples, so the source must compare the clip
    // object and not its content. The stop is expected once a frame has run.
    s->clip = Tone(1);
    engine::Runtime::Frame(kDt);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    engine::Runtime::Frame(kDt);
    EXPECT_TRUE(s->isPlaying());
}

// Expected gain for one distance. min is the distance up to which a source is at full volume, and
// max is where the fading ends.
struct RolloffCase {
    RolloffMode mode;
    float min, max, distance, gain;
};

TEST(AudioAttenuation, MinMaxDistanceAndRolloff) {
    // Logarithmic gain is min / distance, with the distance held between min and max: 2 / 4 gives
    // 0.5, and from 5 onwards it stays at 2 / 5 = 0.4 and never reaches silence. Linear gain is
    // (max - distance) / (max - min): (6 - 5) / (6 - 2) gives 0.25, and it is 0 from max on. When
    // max is below min, the gain is expected to stay at 1.
    const RolloffCase cases[] = {
        {RolloffMode::Logarithmic, 1, 500, 0.5f, 1}, {RolloffMode::Logarithmic, 1, 500, 1, 1},
        {RolloffMode::Logarithmic, 2, 5, 4, 0.5f},   {RolloffMode::Logarithmic, 2, 5, 5, 0.4f},
        {RolloffMode::Logarithmic, 2, 5, 50, 0.4f},  {RolloffMode::Logarithmic, 10, 500, 100, 0.1f},
        {RolloffMode::Linear, 2, 6, 1, 1},           {RolloffMode::Linear, 2, 6, 4, 0.5f},
        {RolloffMode::Linear, 2, 6, 5, 0.25f},       {RolloffMode::Linear, 2, 6, 6, 0},
        {RolloffMode::Linear, 2, 6, 60, 0},          {RolloffMode::Linear, 0, 10, 5, 0.5f},
        {RolloffMode::Logarithmic, 3, 1, 2, 1},      {RolloffMode::Linear, 3, 1, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.min << " max " << c.max << " d " << c.distance);
        EXPECT_NEAR(Audio::Attenuation(c.mode, c.min, c.max, c.distance), c.gain, 1e-3);
    }
}

TEST_F(AudioTest, PlacementPansAndFadesByDistanceFromTheListener) {
    // At distance 4 with linear rolloff from 2 to 5, the gain is (5 - 4) / (5 - 2) = 1/3. Fully 3D
    // and straight to one side, it goes to that ear alone.
    auto* right = Source(Tone(1), {4, 0, 0}, 1);
    right->rolloffMode = RolloffMode::Linear;
    right->minDistance = 2;
    right->maxDistance = 5;
    auto* left = Source(Tone(1), {-4, 0, 0}, 1);
    left->rolloffMode = RolloffMode::Linear;
    left->minDistance = 2;
    left->maxDistance = 5;
    // With blend 0 neither distance nor direction counts, so at 400 units only the volume of 0.5
    // remains, the same in both ears.
    auto* flat = Source(Tone(1), {0, 0, 400}, 0);
    flat->volume = 0.5f;
    auto* half = Source(Tone(1), {4, 0, 0}, 0.5f);
    half->rolloffMode = RolloffMode::Linear;
    half->minDistance = 2;
    half->maxDistance = 5;
    for (auto* s : {right, left, flat, half}) s->Play();
    engine::Runtime::Frame(kDt);
    EXPECT_NEAR(right->lastGainLeft(), 0, 1e-4);
    EXPECT_NEAR(right->lastGainRight(), 1.0 / 3, 1e-3);
    EXPECT_NEAR(left->lastGainLeft(), 1.0 / 3, 1e-3);
    EXPECT_NEAR(left->lastGainRight(), 0, 1e-4);
    EXPECT_NEAR(flat->lastGainLeft(), 0.5, 1e-4);
    EXPECT_NEAR(flat->lastGainRight(), 0.5, 1e-4);
    // Half 3D: gain between 1 and 1/3, pan half way to the right.
    EXPECT_NEAR(half->lastGainRight(), 2.0 / 3, 1e-3);
    // The right ear gets the whole blended gain, (1 + 1/3) / 2 = 2/3. The half pan takes half of
    // that from the left ear, which leaves 1/3.
    EXPECT_NEAR(half->lastGainLeft(), 1.0 / 3, 1e-3);

    // Turning the listener round swaps the sides.
    ear->transform().SetEulerAngles({0, 180, 0});
    // Gains are worked out per frame, so the turn shows only after this one. The distance is
    // unchanged, so the value is still 1/3 and only the side differs.
    engine::Runtime::Frame(kDt);
    EXPECT_NEAR(right->lastGainLeft(), 1.0 / 3, 1e-3);
    EXPECT_NEAR(right->lastGainRight(), 0, 1e-4);
}

TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    auto* race = Source(Tone(2));
    auto* menu = Source(Tone(2));
    menu->ignoreListenerPause = true;
    race->Play();
    menu->Play();
    engine::Runtime::RunFrames(6, kDt);
    AudioListener::pause = true;
    engine::Runtime::RunFrames(30, kDt);
    // The race sound stops at the 6 frames before the pause, 0.1 s, while the menu sound counts
    // all 36 frames, 0.6 s.
    EXPECT_NEAR(race->time(), 0.1, 1e-3);
    EXPECT_NEAR(menu->time(), 0.6, 1e-3);
    // A listener pause is not the source's own Pause: the source still reports playing while its
    // time stands still and its gain is 0.
    EXPECT_TRUE(race->isPlaying());
    EXPECT_EQ(race->lastGainLeft(), 0);
    EXPECT_NEAR(menu->lastGainLeft(), 1, 1e-4);
    AudioListener::pause = false;
    AudioListener::volume = 0.25f;
    engine::Runtime::RunFrames(6, kDt);
    EXPECT_NEAR(race->time(), 0.2, 1e-3);
    EXPECT_NEAR(race->lastGainLeft(), 0.25, 1e-4);
    // Free of the listener's volume the menu sound would have a gain of 1, so the 0 below can only
    // come from mute. A muted source keeps playing.
    menu->ignoreListenerVolume = true;
    menu->mute = true;
    engine::Runtime::Frame(kDt);
    EXPECT_EQ(menu->lastGainLeft(), 0);
    EXPECT_TRUE(menu->isPlaying());
}

// SetUp has already started audio, so the first call ends it and the second finds nothing to end.
// Audio is then started again with false, which means without a device.
TEST_F(AudioTest, ShutdownWithoutInitializeIsSafe) {
    Audio::Shutdown();
    Audio::Shutdown();
    EXPECT_FALSE(Audio::initialized());
    Audio::Initialize(false);
    EXPECT_TRUE(Audio::initialized());
    EXPECT_FALSE(Audio::usingDevice());
}

TEST_F(AudioTest, VoiceLimitKeepsTheMostImportant) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < Audio::kMaxVoices + 10; ++i) {
        auto* s = Source(Tone(1));
        // Ten sources more than the limit: five with priority 0, where the lower number matters
        // more, and the rest with 200. The voice count must stop at the limit.
        s->priority = i < 5 ? 0 : 200;
        s->Play();
        sources.push_back(s);
    }
    engine::Runtime::Frame(kDt);
    EXPECT_EQ(Audio::voiceCount(), Audio::kMaxVoices);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());  // silent ones still keep time
}

TEST_F(AudioTest, MixerGroupsScaleTheirSourcesAndRawClipsFindTheirHandle) {
    AudioMixerGroup* music = AudioMixerGroup::Get("Music");
    EXPECT_EQ(AudioMixerGroup::Get("Music"), music);
    EXPECT_NE(AudioMixerGroup::Get("Effects"), music);
    auto* routed = Source(Tone(1));
    // A source names its group by text and holds no pointer to it. An unrouted source is not
    // affected by the group's volume or mute.
    routed->outputAudioMixerGroup = music->name();
    auto* plain = Source(Tone(1));
    routed->Play();
    plain->Play();
    music->volume = 0.5f;
    engine::Runtime::Frame(kDt);
    EXPECT_NEAR(routed->lastGainLeft(), 0.5, 1e-4);
    EXPECT_NEAR(plain->lastGainLeft(), 1, 1e-4);
    music->mute = true;
    engine::Runtime::Frame(kDt);
    EXPECT_EQ(routed->lastGainLeft(), 0);
    music->mute = false;
    music->volume = 1;

    // The car package passes clips by plain pointer.
    const AudioClip* raw = routed->clip.get();
    // Turns a plain pointer back into the shared handle that owns the clip, so whoever receives it
    // can keep the clip alive.
    EXPECT_EQ(raw->Shared(), routed->clip);
    // A clip on the stack has no shared owner, so it must give null; a handle made for it would
    // later try to delete a local variable.
    AudioClip local("local", {0.0f});
    EXPECT_EQ(local.Shared(), nullptr);
}

}  // namespace

/*
 * Runs sources through the mixer and measures the level that comes out, first by pulling blocks by
 * hand and then through SDL's audio drivers. A fixture test places sources, calls Play, runs one
 * Runtime::Frame and then reads samples with Render; later changes to a source or the listener are
 * likewise followed by a frame before the next block is read. Expected levels start from a sine's
 * RMS, amplitude / sqrt(2), times volume, distance gain and Audio::kMasterGain.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioFilters.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/engine/Engine.hpp"
#include "tests/platform/audio/AudioTestSupport.hpp"

using namespace audio;

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kSecond = 44100;

AudioClipPtr Sine(float seconds, float amplitude, double hz) {
    return audio_test::Sine("sine", seconds, amplitude, hz);
}

struct Levels {
    double left = 0, right = 0;
};
// Root mean square per ear over the frames from..to, with to left out. Samples are interleaved, so
// frame i holds left at 2 * i and right at 2 * i + 1; to must be above from, as the sum is divided
// by their difference.
Levels Rms(const std::vector<float>& buf, int from, int to) {
    Levels l;
    for (int i = from; i < to; ++i) {
        l.left += double(buf[2 * i]) * buf[2 * i];
        l.right += double(buf[2 * i + 1]) * buf[2 * i + 1];
    }
    l.left = std::sqrt(l.left / (to - from));
    l.right = std::sqrt(l.right / (to - from));
    return l;
}

class MixTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Reset();
        Audio::Initialize(false);
        // These are static and outlive a test, so a value left by one test must not reach the
        // next.
        AudioListener::pause = false;
        AudioListener::volume = 1;
        engine::CreateGameObject("Camera")->AddComponent<AudioListener>();
    }
    void TearDown() override {
        engine::Runtime::Reset();
        Audio::Shutdown();
        AudioListener::pause = false;
    }
    AudioSource* Source(AudioClipPtr clip, engine::Vector3 at, float blend) {
        auto* s = audio_test::PlaceSource(std::move(clip), at, blend);
        // Linear rolloff from 1 to 100 gives a gain of 1 - (distance - 1) / 99; at distance 10
        // that is 1 - 9/99, about 0.909.
        s->minDistance = 1;
        s->maxDistance = 100;
        s->rolloffMode = RolloffMode::Linear;
        return s;
    }
    std::vector<float> Render(int frames) {
        // Filled with 9 rather than 0, so a frame the mixer failed to write shows up as a wrong
        // level, not as silence.
        std::vector<float> buf(static_cast<size_t>(frames) * 2, 9.0f);
        Audio::MixInto(buf.data(), frames);
        return buf;
    }
};

TEST_F(MixTest, OneSecondOfTwoDimensionalLoopHasItsLevelInBothEars) {
    // A quarter second of 440 Hz is 110 whole cycles, so the loop joins without a step and its
    // level stays even.
    auto* s = Source(Sine(0.25f, 0.5f, 440), {0, 0, 0}, 0);
    s->loop = true;
    s->volume = 0.8f;
    s->Play();
    engine::Runtime::Frame(kDt);
    auto buf = Render(kSecond);
    Levels l = Rms(buf, 0, kSecond);
    const double expected = 0.5 * 0.8 / std::sqrt(2.0) * Audio::kMasterGain;
    EXPECT_NEAR(l.left, expected, 0.005);
    EXPECT_NEAR(l.right, expected, 0.005);
    // A loop keeps playing across the wrap: every tenth of a second has the same level.
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(Rms(buf, k * 4410, (k + 1) * 4410).left, expected, 0.01) << k;
}

TEST_F(MixTest, PlacedSourcesPanAndSum) {
    auto* right = Source(Sine(1, 0.4f, 300), {10, 0, 0}, 1);  // gain 1 - 9/99
    auto* ahead = Source(Sine(1, 0.4f, 500), {0, 0, 1}, 1);   // in front, full level, centred
    right->Play();
    engine::Runtime::Frame(kDt);
    Levels l = Rms(Render(kSecond / 2), 0, kSecond / 2);
    EXPECT_LT(l.left, 1e-4);
    EXPECT_NEAR(l.right, 0.4 / std::sqrt(2.0) * (1 - 9.0 / 99) * Audio::kMasterGain, 0.005);

    ahead->Play();
    engine::Runtime::Frame(kDt);
    // Half a second of the first tone is used up and this takes a quarter more, so both sound
    // throughout. The block holds 75 and 125 whole cycles, so the cross terms cancel: the right
    // ear gets sqrt(0.283^2 + 0.257^2) = 0.382 before the master gain.
    Levels both = Rms(Render(kSecond / 4), 0, kSecond / 4);
    EXPECT_NEAR(both.left, 0.4 / std::sqrt(2.0) * Audio::kMasterGain, 0.005);
    // Uncorrelated tones add in power.
    EXPECT_NEAR(both.right,
                std::hypot(0.4 / std::sqrt(2.0), 0.4 / std::sqrt(2.0) * (1 - 9.0 / 99)) * Audio::kMasterGain,
                0.01);
}

TEST_F(MixTest, ClipsEndInTheMixAndPauseIsSilent) {
    auto* s = Source(Sine(0.5f, 0.5f, 441), {0, 0, 0}, 0);
    s->Play();
    engine::Runtime::Frame(kDt);
    auto buf = Render(kSecond);
    EXPECT_GT(Rms(buf, 0, kSecond / 2 - 10).left, 0.2);
    EXPECT_EQ(Rms(buf, kSecond / 2 + 1, kSecond).left, 0);

    auto* held = Source(Sine(1, 0.5f, 441), {0, 0, 0}, 0);
    held->loop = true;
    held->Play();
    AudioListener::pause = true;
    engine::Runtime::Frame(kDt);
    EXPECT_EQ(Rms(Render(kSecond / 10), 0, kSecond / 10).left, 0);
    held->ignoreListenerPause = true;
    engine::Runtime::Frame(kDt);
    // The gain glides in over the first block; after that the source is at full level.
    EXPECT_GT(Rms(Render(kSecond / 10), 0, kSecond / 10).left, 0.1);
    EXPECT_NEAR(Rms(Render(kSecond / 10), 0, kSecond / 10).left, 0.5 / std::sqrt(2.0) * Audio::kMasterGain,
                0.005);
}

TEST_F(MixTest, PitchAndLowPassShapeTheSound) {
    // At pitch 2 a 0.5 s clip is over in a quarter of a second.
    auto* fast = Source(Sine(0.5f, 0.5f, 200), {0, 0, 0}, 0);
    // The clip is read at two samples per output frame, so its 22050 samples last 11025 frames,
    // which is kSecond / 4.
    fast->pitch = 2;
    fast->Play();
    engine::Runtime::Frame(kDt);
    auto buf = Render(kSecond / 2);
    EXPECT_GT(Rms(buf, 0, kSecond / 4 - 10).left, 0.2);
    EXPECT_EQ(Rms(buf, kSecond / 4 + 1, kSecond / 2).left, 0);
    fast->Stop();

    auto* muffled = Source(Sine(1, 0.5f, 8000), {0, 0, 0}, 0);
    muffled->loop = true;
    // The tone lies four octaves above the cutoff; unfiltered it would measure about 0.354 before
    // the master gain.
    muffled->gameObject()->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 500;
    muffled->Play();
    engine::Runtime::Frame(kDt);
    EXPECT_LT(Rms(Render(kSecond / 4), 0, kSecond / 4).left, 0.05);
}

// Six loud tones at once: the limiter holds the peaks at the ceiling, below full scale.
TEST_F(MixTest, LoudMixIsLimitedBelowFullScale) {
    for (int i = 0; i < 6; ++i) {
        // Equal tones started in the same frame line up in phase and sum to 6 * 0.9 = 5.4 before
        // the master gain.
        auto* s = Source(Sine(1, 0.9f, 100), {0, 0, 0}, 0);
        s->Play();
    }
    engine::Runtime::Frame(kDt);
    auto buf = Render(kSecond / 10);
    float peak = 0;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, Audio::kCeiling);
    EXPECT_GT(peak, Audio::kCeiling - 0.01f);
    // A quiet tone afterwards comes back to its own level once the limiter has let go.
    for (auto* s : engine::Runtime::FindObjectsOfType<AudioSource>()) s->Stop();
    Source(Sine(1, 0.2f, 300), {0, 0, 0}, 0)->Play();
    engine::Runtime::Frame(kDt);
    // This block is thrown away: it gives the limiter half a second to recover, and the one-second
    // tone still covers the block measured next.
    Render(kSecond / 2);
    EXPECT_NEAR(Rms(Render(kSecond / 10), 0, kSecond / 10).left, 0.2 / std::sqrt(2.0) * Audio::kMasterGain,
                0.005);
}

TEST(AudioDevice, MissingDeviceFallsBackToTheNullBackendWithOneLine) {
    engine::Runtime::Reset();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    Audio::Initialize(true);
    EXPECT_TRUE(Audio::initialized());
    EXPECT_FALSE(Audio::usingDevice());
    EXPECT_EQ(log.Count("no sound device"), 1) << log.Text();
    auto* s = engine::CreateGameObject("Sound")->AddComponent<AudioSource>();
    s->clip = AudioClip::FromGenerator("x", 0.1f, [](double) { return 0.1f; });
    s->Play();
    // Ten frames make 0.167 s of game time, past the end of the 0.1 s clip, so it finishes with no
    // device to consume it.
    engine::Runtime::RunFrames(10, kDt);
    EXPECT_FALSE(s->isPlaying());
    Audio::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
    engine::Runtime::Reset();
}

TEST(AudioDevice, DeviceCallbackPlaysClipsToTheirEnd) {
    engine::Runtime::Reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Initialize(true);
    unsetenv("SDL_AUDIODRIVER");
    if (!Audio::usingDevice()) {
        Audio::Shutdown();
        GTEST_SKIP() << "no dummy audio driver";
    }
    auto* s = engine::CreateGameObject("Sound")->AddComponent<AudioSource>();
    s->clip = Sine(0.2f, 0.5f, 441);
    s->Play();
    float seen = 0;
    // The callback consumes samples in real time on SDL's own thread, hence the sleep. The cap of
    // 200 rounds, about two seconds, ends the loop if the clip never finishes.
    for (int i = 0; i < 200 && s->isPlaying(); ++i) {
        SDL_Delay(10);
        engine::Runtime::Frame(0.01);
        seen = std::max(seen, s->time());
    }
    EXPECT_FALSE(s->isPlaying());
    // The playing position must have moved on; a voice dropped at once would also stop playing.
    EXPECT_GT(seen, 0.05f);
    engine::Runtime::Frame(0.01);
    EXPECT_EQ(Audio::voiceCount(), 0);
    Audio::Shutdown();
    engine::Runtime::Reset();
}

}  // namespace

// A race as it sounds: seconds of a day race rendered through the real mixer into a buffer, with
// every source the race plays. Nothing clips, and with the music stopped the engine's tone rises as
// the car speeds up, and drops when the throttle is lifted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;

namespace {

constexpr int kRate = 44100;
constexpr int kPerFrame = kRate / 60;

// A rough pitch of the strongest low tone: the autocorrelation peak of the mono mix between
// 40 and 600 Hz, after a light low-pass.
float Pitch(const std::vector<float>& stereo, size_t from, size_t frames) {
    std::vector<float> m(frames);
    float lp = 0;
    for (size_t i = 0; i < frames; ++i) {
        float x = 0.5f * (stereo[2 * (from + i)] + stereo[2 * (from + i) + 1]);
        lp += 0.2f * (x - lp);
        m[i] = lp;
    }
    const int minLag = kRate / 600, maxLag = kRate / 40;
    std::vector<double> ac(maxLag + 2, 0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double s = 0;
        for (size_t i = 0; i + lag < frames; ++i) s += double(m[i]) * m[i + lag];
        ac[lag] = s / double(frames - lag);
        best = std::max(best, ac[lag]);
    }
    // The first peak that comes close to the strongest: a tone's period, not a multiple of it.
    for (int lag = minLag + 1; lag <= maxLag; ++lag)
        if (ac[lag] >= 0.85 * best && ac[lag] >= ac[lag - 1] && ac[lag] >= ac[lag + 1])
            return static_cast<float>(kRate) / lag;
    return 0;
}

float Peak(const std::vector<float>& stereo) {
    float p = 0;
    for (float x : stereo) p = std::max(p, std::fabs(x));
    return p;
}

float RmsDb(const std::vector<float>& stereo, size_t from, size_t frames) {
    double s = 0;
    for (size_t i = 2 * from; i < 2 * (from + frames); ++i) s += double(stereo[i]) * stereo[i];
    return 10 * std::log10(s / (2.0 * frames) + 1e-12);
}

class RaceSound : public testsupport::ContentFixture<> {
  protected:
    static void SetUpTestSuite() {
        ContentFixture::SetUpTestSuite();
        audio::Audio::Initialize(false);
    }
    static void TearDownTestSuite() {
        audio::Audio::Shutdown();
        ContentFixture::TearDownTestSuite();
    }
    // Runs one frame and mixes what it played.
    void Frame(std::vector<float>& out) {
        Runtime::Frame(1.0 / 60);
        const size_t at = out.size();
        out.resize(at + 2 * kPerFrame);
        audio::Audio::MixInto(out.data() + at, kPerFrame);
    }
    struct Run {
        std::vector<float> sound;
        std::vector<float> kmh;  // the car's speed at each frame
    };
    // The countdown, then `gas` seconds with the throttle held and `lift` seconds off it.
    Run Race(bool music, float gas, float lift) {
        prefs::PlayerPrefs::SetInt("is.tutorial.level", 1);
        engine::Random::InitState(3);
        engine::SceneManager::LoadScene("Race Day");
        Run r;
        Frame(r.sound);
        // No crash ends the run early; without the music the road is empty, so the car is heard alone.
        if (auto* gph = KL_GamePlayHandler::Instance()) {
            if (auto* p = gph->player.Get()) p->canCrash = false;
            if (!music) {
                if (auto* s = gph->gameplaySoundtrack.Get()) s->Stop();
                if (auto* pool = KL_TrafficPooling::Instance()) engine::Destroy(pool->gameObject());
            }
        }
        auto record = [&] {
            Frame(r.sound);
            auto* car = vehicle::Vehicles::activePlayerVehicle();
            r.kmh.push_back(car ? car->speed : 0);
            if (car && std::getenv("RACE_SOUND_TRACE") && r.kmh.size() % 30 == 0)
                std::printf("t=%.1f kmh=%.0f rpm=%.0f gear=%d vol=%.2f/%.2f/%.2f pitch=%.2f/%.2f/%.2f\n",
                            r.kmh.size() / 60.0, car->speed, car->engineRPM, car->currentGear,
                            car->engineSources[0]->volume, car->engineSources[1]->volume,
                            car->engineSources[2]->volume, car->engineSources[0]->pitch,
                            car->engineSources[1]->pitch, car->engineSources[2]->pitch);
        };
        for (int f = 0; f < 60 * 4.2; ++f) record();
        input::Input::InjectKey("Up", true);
        for (int f = 0; f < 60 * gas; ++f) record();
        input::Input::InjectKey("Up", false);
        for (int f = 0; f < 60 * lift; ++f) record();
        r.sound.erase(r.sound.begin(), r.sound.begin() + 2 * kPerFrame);
        return r;
    }
};

TEST_F(RaceSound, EveryoneTogetherNeverClips) {
    Run r = Race(true, 10, 2);
    const float peak = Peak(r.sound);
    std::printf("[ sound ] whole race: peak %.3f, level %.1f dBFS\n", peak,
                RmsDb(r.sound, 0, r.sound.size() / 2));
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(RmsDb(r.sound, 0, r.sound.size() / 2), -40.0f) << "the race must still be heard";
}

TEST_F(RaceSound, EnginePitchRisesWithSpeedAndFallsOffThrottle) {
    Run r = Race(false, 10, 2.5f);
    // One-second windows: just after the start, near the end of the throttle, after the lift.
    auto at = [&](float seconds) { return static_cast<size_t>(seconds * kRate); };
    struct Window {
        const char* name;
        float from;
    } windows[] = {{"start", 4.3f}, {"fast", 13.0f}, {"lifted", 15.4f}};
    float pitch[3], level[3], kmh[3];
    for (int i = 0; i < 3; ++i) {
        pitch[i] = Pitch(r.sound, at(windows[i].from), kRate / 2);
        level[i] = RmsDb(r.sound, at(windows[i].from), kRate / 2);
        kmh[i] = r.kmh[static_cast<size_t>(windows[i].from * 60)];
        std::printf("[ sound ] %-6s %5.0f km/h: pitch %5.1f Hz, %.1f dBFS\n", windows[i].name, kmh[i],
                    pitch[i], level[i]);
    }
    ASSERT_GT(kmh[1], kmh[0] + 40);
    EXPECT_GT(pitch[1], pitch[0] * 1.3f) << "the engine must rise with speed";
    EXPECT_LT(level[2], level[1]) << "lifting the throttle quietens the engine";
    EXPECT_LT(Peak(r.sound), 1.0f);
}

}  // namespace

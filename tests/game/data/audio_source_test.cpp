// Sound emitters made through KL_CreateAudioSource, on the audio module's null backend.
#include "game/data/KL_CreateAudioSource.hpp"
#include "platform/audio/AudioFilters.hpp"
#include "tests/game/data/DataTestSupport.hpp"

using engine::GameObject;
using engine::Vector3;

namespace {

// The owner stands away from the world origin and is turned by 90 degrees, so a source left at the
// origin or unrotated fails the checks that it sits at its owner. The clips are generated silence;
// their length in seconds is what the timing tests depend on.
class AudioSourceTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        owner = engine::CreateGameObject("Car");
        owner->transform().SetPosition(Vector3(3, 0, 40));
        owner->transform().SetRotation(engine::Euler(0, 90, 0));
    }
    static audio::AudioClipPtr Clip(float seconds) {
        return audio::AudioClip::FromGenerator("test", seconds, [](double) { return 0.0f; });
    }
    GameObject* owner = nullptr;
};

TEST_F(AudioSourceTest, SourcesOfOneOwnerShareOneGroupAtTheOwner) {
    // The three flags at the end are loop, play now and destroy after the clip, in that order; the
    // tests below switch them one by one.
    auto* a = KL_CreateAudioSource::NewAudioSource(owner, "Horn", 5, 100, 0.8f, Clip(1), false, false, false);
    auto* b = KL_CreateAudioSource::NewAudioSource(owner, "Engine", 5, 100, 1, Clip(1), true, true, false);
    // This has to stop the test on failure, because the next line takes child 0 and the one after
    // it reads through that pointer.
    ASSERT_EQ(owner->transform().childCount(), 1);
    engine::Transform* group = owner->transform().GetChild(0);
    EXPECT_EQ(group->gameObject()->name, "All Audio Sources");
    EXPECT_EQ(group->localPosition(), Vector3(0));
    EXPECT_EQ(a->transform().parent(), group);
    EXPECT_EQ(b->transform().parent(), group);
    EXPECT_EQ(a->gameObject()->name, "Horn");
    EXPECT_NEAR(glm::distance(a->transform().position(), owner->transform().position()), 0, 1e-4);
    EXPECT_NEAR(engine::Angle(a->transform().rotation(), owner->transform().rotation()), 0, 1e-2);
    EXPECT_FLOAT_EQ(a->volume, 0.8f);
    EXPECT_FLOAT_EQ(a->minDistance, 5);
    EXPECT_FLOAT_EQ(a->maxDistance, 100);
    EXPECT_FLOAT_EQ(a->dopplerLevel, 0.5f);
    EXPECT_FALSE(a->loop);
    EXPECT_TRUE(b->loop);
}

TEST_F(AudioSourceTest, BothDistancesZeroMakeAFlatSound) {
    // The blend is 0 (flat) when both distances are zero and 1 (positional) when either is not.
    // The 0.0001 row shows that the comparison is with exact zero, so a tiny distance still makes
    // a positional sound.
    struct Case {
        float minD, maxD, blend;
    } cases[] = {{0, 0, 0}, {0, 50, 1}, {1, 0, 1}, {5, 500, 1}, {0.0001f, 0, 1}};
    for (const auto& c : cases) {
        auto* s =
            KL_CreateAudioSource::NewAudioSource(owner, "S", c.minD, c.maxD, 1, Clip(1), false, false, false);
        EXPECT_EQ(s->spatialBlend, c.blend) << c.minD << " " << c.maxD;
    }
}

TEST_F(AudioSourceTest, PlayNowDecidesBothPlayingAndPlayOnEnable) {
    auto* quiet = KL_CreateAudioSource::NewAudioSource(owner, "Quiet", 0, 0, 1, Clip(2), true, false, false);
    auto* loud = KL_CreateAudioSource::NewAudioSource(owner, "Loud", 0, 0, 1, Clip(2), true, true, false);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_FALSE(quiet->playOnAwake);
    EXPECT_TRUE(loud->isPlaying());
    EXPECT_TRUE(loud->playOnAwake);
    // Switching the owner off and on runs the enable step of its sources again, which starts those
    // with playOnAwake set. Both sources loop, so a clip that ran out cannot be the reason for
    // silence here.
    owner->SetActive(false);
    owner->SetActive(true);
    EXPECT_FALSE(quiet->isPlaying()) << "must not start when enabled again";
    EXPECT_TRUE(loud->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsGoAfterTheirClip) {
    auto* shot = KL_CreateAudioSource::NewAudioSource(owner, "Click", 0, 0, 1, Clip(0.5f), false, true, true);
    // The objects are held by Ref because a Ref tests false once its object is destroyed, while
    // the raw source pointer would be left dangling.
    engine::Ref<GameObject> shotObj = shot->gameObject();
    auto* silent = KL_CreateAudioSource::NewAudioSource(owner, "NoClip", 0, 0, 1, nullptr, false, true, true);
    engine::Ref<GameObject> silentObj = silent->gameObject();
    auto* kept =
        KL_CreateAudioSource::NewAudioSource(owner, "NoClipKept", 0, 0, 1, nullptr, false, true, false);
    engine::Ref<GameObject> keptObj = kept->gameObject();

    // The times add up against the 0.5 s clip: one frame is about 0.017 s, after 0.3 s more the
    // shot has run 0.317 s and still exists, and after another 0.3 s it is at 0.617 s and gone.
    engine::Runtime::Frame(1.0 / 60);
    EXPECT_FALSE(silentObj) << "without a clip it goes at once";
    EXPECT_TRUE(shotObj);
    engine::Runtime::RunSeconds(0.3);
    EXPECT_TRUE(shotObj);
    engine::Runtime::RunSeconds(0.3);
    EXPECT_FALSE(shotObj);
    EXPECT_TRUE(keptObj);
    EXPECT_FALSE(kept->isPlaying());
}

TEST_F(AudioSourceTest, MixerAndFilterForms) {
    // This overload takes the mixer group first and the owner second; the rest of the arguments
    // keep the order of the other form.
    auto* s = KL_CreateAudioSource::NewAudioSource("Music", owner, "Track", 0, 0, 0.35f, Clip(1), true, false,
                                                   false);
    EXPECT_EQ(s->outputAudioMixerGroup, "Music");
    KL_CreateAudioSource::NewHighPassFilter(s, 800, 2);
    KL_CreateAudioSource::NewLowPassFilter(s, 1200);
    // A null source must be accepted and ignored by both filter calls; the checks below look at
    // the filters added to s.
    KL_CreateAudioSource::NewHighPassFilter(nullptr, 800, 2);
    KL_CreateAudioSource::NewLowPassFilter(nullptr, 1200);
    auto* hp = s->gameObject()->GetComponent<audio::AudioHighPassFilter>();
    auto* lp = s->gameObject()->GetComponent<audio::AudioLowPassFilter>();
    ASSERT_TRUE(hp && lp);
    EXPECT_FLOAT_EQ(hp->cutoffFrequency, 800);
    EXPECT_FLOAT_EQ(hp->highpassResonanceQ, 2);
    EXPECT_FLOAT_EQ(lp->cutoffFrequency, 1200);
}

}  // namespace

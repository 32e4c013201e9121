// The near-miss popups, the countdown picture and the fade-in, in the race scene's HUD.
#include "game/race_ui/KL_UICountDown.hpp"
#include "game/race_ui/KL_UIDynamicScoreDisplayer.hpp"
#include "game/race_ui/KL_UIFade.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Animator.hpp"
#include "tests/game/race_ui/hud_scene.hpp"

using engine::Runtime;
using Side = KL_UIDynamicScoreDisplayer::Side;

namespace hud_test {
namespace {

// The set-up needs both the panel and a spawned car, because the near-miss event carries the
// player. Tests read the popups through the displayer's ring, whose current slot is its index.
class NearMissPopups : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        Build();
        Spawn();
        shower = engine::FindObjectOfType<KL_UIDynamicScoreDisplayer>();
        ASSERT_NE(shower, nullptr);
        ASSERT_TRUE(shower->hasRing());
    }
    void NearMiss(int score, Side side) { KL_PlayerHandler::OnNearMiss.Raise(player(), score, side); }
    // Near-miss sounds made so far (they stay until their clip has played).
    size_t Sounds() const {
        // The box for the sounds may not exist yet, and that counts as no sounds.
        auto* box = shower->transform().Find("All Audio Sources");
        return box ? box->children().size() : 0;
    }
    float Alpha(int i) const { return shower->scoreTexts[i]->color.a; }
    KL_UIDynamicScoreDisplayer* shower = nullptr;
};

// Copies are active from the start and hidden by an alpha of 0, while the template they come from
// is inactive. The place of the first copy is kept as the base for the side shifts.
TEST_F(NearMissPopups, RingOfTenCopiesOfTheHiddenTemplate) {
    EXPECT_FALSE(shower->scoreText->gameObject()->activeSelf());
    EXPECT_EQ(shower->Instance(), shower);
    for (auto& t : shower->scoreTexts) {
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->gameObject()->activeInHierarchy());
        EXPECT_EQ(t->color.a, 0);
        EXPECT_EQ(t->transform().parent(), &shower->transform());
    }
    EXPECT_EQ(shower->defPos, shower->scoreTexts[0]->transform().position());
}

// The index moves on before the text is written, so the first near miss lands in slot 1. The tenth
// wraps to slot 0 with "+109", and the eleventh reuses slot 1, replacing "+100" with "+110".
TEST_F(NearMissPopups, ElevenNearMissesGoRoundTheRing) {
    std::vector<int> used;
    for (int i = 0; i < 11; ++i) {
        NearMiss(100 + i, Side::Center);
        used.push_back(shower->index);
    }
    EXPECT_EQ(used, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_EQ(shower->scoreTexts[1]->text, "+110");
    EXPECT_EQ(shower->scoreTexts[0]->text, "+109");
}

TEST_F(NearMissPopups, SideShiftsThePopupAndAnUnknownSideDoesNothing) {
    struct Case {
        Side side;
        float dx;
    };
    for (const Case& c : {Case{Side::Left, -75}, Case{Side::Right, 75}, Case{Side::Center, 0}}) {
        NearMiss(50, c.side);
        const auto p = shower->scoreTexts[shower->index]->transform().position();
        EXPECT_NEAR(p.x, shower->defPos.x + c.dx, 1e-3) << static_cast<int>(c.side);
        EXPECT_NEAR(p.y, shower->defPos.y, 1e-3);
    }
    // On screen: above the middle, shifted by the side, and still there after the next layout.
    NearMiss(50, Side::Left);
    Runtime::Frame(race_test::kFrame);
    const auto r = shower->scoreTexts[shower->index]->GetComponent<ui::RectTransform>()->screenRect();
    // The middle of the screen is at 640, 360. A left popup stands 75 to the left of it and 150
    // above, at 565, 510.
    EXPECT_NEAR(r.center().x, 640 - 75, 0.5f);
    EXPECT_NEAR(r.center().y, 360 + 150, 0.5f);

    const size_t sounds = Sounds();
    const int index = shower->index;
    // Three sounds from the loop and one from the popup after it; their clips are still playing.
    EXPECT_EQ(sounds, 4u);
    // A value outside the three sides must be dropped before anything changes: no step round the
    // ring and no sound.
    NearMiss(50, static_cast<Side>(3));
    EXPECT_EQ(shower->index, index);
    EXPECT_EQ(Sounds(), sounds);
}

// The newest popup stays opaque for about a second: slot 2 is still full after about 0.92 s and
// fading after 1.12 s. Slot 1 had shown for just 0.5 s, so its fade comes from the newer popup and
// not from its age.
TEST_F(NearMissPopups, NewestStaysForItsLifeTimeOlderOnesFade) {
    NearMiss(10, Side::Left);
    Runtime::RunSeconds(0.5);
    EXPECT_EQ(Alpha(1), 1);
    NearMiss(20, Side::Right);
    Runtime::Frame(race_test::kFrame);
    EXPECT_LT(Alpha(1), 0.9f) << "the older popup fades as soon as a newer one shows";
    EXPECT_EQ(Alpha(2), 1);
    Runtime::RunSeconds(0.9);
    EXPECT_EQ(Alpha(2), 1);
    Runtime::RunSeconds(0.2);
    EXPECT_LT(Alpha(2), 1);
    Runtime::RunSeconds(1);
    EXPECT_LT(Alpha(2), 0.01f);
    EXPECT_LT(Alpha(1), 0.01f);
}

TEST_F(NearMissPopups, SoundIsFlatAndPlaysThroughThePause) {
    // The listener is paused before the near miss, so the sound has to start, and not merely go
    // on, during a pause.
    audio::AudioListener::pause = true;
    NearMiss(10, Side::Center);
    auto* src = shower->nearMissSound.Get();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->ignoreListenerPause);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->spatialBlend, 0);
    ASSERT_TRUE(src->clip);
    EXPECT_EQ(src->gameObject()->name, src->clip->name());
    audio::AudioListener::pause = false;
    // One-shots go once their clip has played.
    Runtime::RunSeconds(src->clip->length() + 0.1);
    EXPECT_EQ(Sounds(), 0u);
}

// A displayer with no label under it shows nothing and makes no sound.
TEST(NearMissPopupsBare, WithoutALabelThereIsNoRing) {
    // This test has no fixture, so it makes its own fresh state and resets the runtime at the end.
    race_test::FreshState();
    auto* go = engine::CreateGameObject("Popups");
    auto* shower = go->AddComponent<KL_UIDynamicScoreDisplayer>();
    Runtime::Frame(race_test::kFrame);
    EXPECT_FALSE(shower->hasRing());
    // Both ways in are tried, the event and the direct call. Without a ring each must return
    // before it moves the index or creates the box for the sounds.
    KL_PlayerHandler::OnNearMiss.Raise(nullptr, 10, Side::Left);
    shower->DisplayScore(10, 0);
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(shower->index, 0);
    EXPECT_EQ(go->transform().Find("All Audio Sources"), nullptr);
    Runtime::Reset();
}

TEST_F(HudTest, CountdownPlaysWhenTheRaceCountsDown) {
    Build();
    auto* cd = engine::FindObjectOfType<KL_UICountDown>();
    ASSERT_NE(cd, nullptr);
    auto* anim = cd->GetComponent<render::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->triggerHistory().empty());
    Spawn();  // the controller's start counts down
    // Comparing the whole history also catches a countdown that was triggered twice.
    EXPECT_EQ(anim->triggerHistory(), (std::vector<std::string>{"Count"}));
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(anim->GetCurrentState(), "3");
    auto* label = cd->GetComponentInChildren<ui::Text>();
    EXPECT_EQ(label->text, "3");
    // The three numbers take about a second each, so "GO!" is up after 3.2 s. One second later the
    // animation is idle and the race has started.
    Runtime::RunSeconds(3.2);
    EXPECT_EQ(label->text, "GO!");
    Runtime::RunSeconds(1);
    EXPECT_EQ(anim->GetCurrentState(), "Idle");
    EXPECT_TRUE(scene.gph->gameStarted);
}

TEST_F(HudTest, ContentFadesInOnRealTimeAndStopsWhenHidden) {
    Build();
    auto* fade = hud->content->GetComponent<KL_UIFade>();
    ASSERT_NE(fade, nullptr);
    auto* group = fade->canvasGroup.Get();
    Spawn();
    EXPECT_LT(group->alpha, 0.2f);
    // Paused: the fade still runs on real time.
    engine::Time::SetTimeScale(0);
    // With the time scale at 0, scaled time would leave the alpha where it was. The fade is past
    // half after 0.3 s and must be complete at 1.1 s.
    Runtime::RunSeconds(0.3);
    const float mid = group->alpha;
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 1);
    Runtime::RunSeconds(0.8);
    EXPECT_EQ(group->alpha, 1);
    engine::Time::SetTimeScale(1);

    // Hidden mid-fade: the alpha stays where it was.
    hud->content->SetActive(false);
    // Activating the content again starts a new fade, and 0.1 s is too short to finish it. The
    // alpha is then read after hiding and must not change in the next half second.
    hud->content->SetActive(true);
    Runtime::RunSeconds(0.1);
    hud->content->SetActive(false);
    const float held = group->alpha;
    Runtime::RunSeconds(0.5);
    EXPECT_EQ(group->alpha, held);
}

}  // namespace
}  // namespace hud_test

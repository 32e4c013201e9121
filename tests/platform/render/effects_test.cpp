/*
 * Steps particle systems and animators through simulated time without a window and checks their
 * counts, positions and states. The base fixture resets the runtime, starts graphics and pins the
 * quality level; the animator fixture adds a small state machine on top. Particle systems are
 * configured inside a construction scope, so their fields are in place before they start. Time
 * then moves in fixed steps of 1/60 s, which lets the expected numbers follow from rate, lifetime
 * and duration.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.hpp"
#include "platform/render/Render.hpp"

using namespace engine;
using namespace render;

namespace {

class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        Graphics::Initialize(nullptr, 1280, 720);
        // Quality scales the emission rate, so it is pinned before each test; the counts expected
        // below hold for level 2.
        Quality::SetLevel(2);
    }
    void TearDown() override {
        Graphics::Shutdown();
        Runtime::Reset();
        // Time scale and quality are put back here because tests change them: one leaves the game
        // paused at 0, another leaves quality at 0.
        Time::SetTimeScale(1);
        Quality::SetLevel(2);
    }
    // Fields are set before the enable step, as a scene builder does.
    static ParticleSystem* MakeParticles(const std::function<void(ParticleSystem&)>& setup) {
        // Stays open until the function returns, after setup has run. A system that plays on awake
        // would otherwise start with default fields.
        ConstructionScope scope;
        auto* ps = CreateGameObject("fx")->AddComponent<ParticleSystem>();
        // A fixed seed makes random lifetimes and directions the same on every run.
        ps->randomSeed = 7;
        setup(*ps);
        return ps;
    }
    static void Run(double seconds) { Runtime::RunSeconds(seconds, 1.0 / 60); }
};

TEST_F(EffectsTest, RateEmitsSteadilyAndLifetimeCapsTheCount) {
    auto* ps = MakeParticles([](ParticleSystem& p) {
        p.rateOverTime = 20;
        p.startLifetime = 1.0f;
    });
    EXPECT_TRUE(ps->isPlaying());
    Run(0.5);
    // 20 per second for 0.5 s gives 10; the tolerance of 1 allows for where the frame steps fall.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    Run(2.5);
    // After 3 s the count has settled at rate times lifetime, 20 * 1.0 = 20.
    EXPECT_NEAR(ps->particleCount(), 20, 1);  // born = dying
    for (const Particle& p : ps->particles()) EXPECT_LT(p.age, 1.0f);
}

TEST_F(EffectsTest, BurstsFireOncePerCycleAndAOneShotSystemEnds) {
    struct Case {
        bool looping;
        double seconds;
        int expectEmitted;
    } cases[] = {{false, 0.05, 25}, {false, 2.5, 25}, {true, 2.5, 75}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.looping);
        int emitted = 0;
        auto* ps = MakeParticles([&](ParticleSystem& p) {
            p.looping = k.looping;
            p.duration = 1.0f;
            p.rateOverTime = 0;
            p.startLifetime = 10.0f;
            p.bursts = {{0.0f, 25}};
        });
        for (double t = 0; t < k.seconds; t += 1.0 / 60) {
            Runtime::Frame(1.0 / 60);
            // The live count equals the number emitted only because the 10 s lifetime outlasts the
            // longest run of 2.5 s.
            emitted = ps->particleCount();
        }
        EXPECT_EQ(emitted, k.expectEmitted);
        Destroy(ps->gameObject());
        Runtime::Frame(1.0 / 60);
    }
    // Short-lived one-shot: the explosion is over once its last particle dies.
    auto* boom = MakeParticles([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.2f;
        p.rateOverTime = 0;
        p.startLifetime = MinMax(0.3f, 0.5f);
        p.shape = EmitShape::Sphere;
        // The second burst fires 10 particles twice, 0.05 s apart, at 0.1 and 0.15 s. Together
        // with the first that makes 40 + 2 * 10 = 60.
        p.bursts = {{0.0f, 40}, {0.1f, 10, 2, 0.05f}};
    });
    // 0.25 s lies past the 0.2 s duration but before the shortest lifetime of 0.3 s, so emission
    // is over while all 60 still live. A system counts as playing until its last particle is gone.
    Run(0.25);
    EXPECT_EQ(boom->particleCount(), 60);
    EXPECT_FALSE(boom->isEmitting());
    EXPECT_TRUE(boom->isPlaying());
    // Now at 0.85 s. The last particles were born at about 0.15 s and live at most 0.5 s, so they
    // are gone by about 0.65 s.
    Run(0.6);
    EXPECT_EQ(boom->particleCount(), 0);
    EXPECT_FALSE(boom->isPlaying());
    EXPECT_TRUE(boom->isStopped());
}

TEST_F(EffectsTest, StopLetsParticlesLiveOutAndClearDropsThem) {
    auto* ps = MakeParticles([](ParticleSystem& p) {
        p.rateOverTime = 30;
        p.startLifetime = 1.0f;
    });
    Run(1.0);
    int live = ps->particleCount();
    ASSERT_GT(live, 20);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    Runtime::Frame(1.0 / 60);
    // Not an exact count, because some particles may expire in this frame; none may be born.
    EXPECT_LE(ps->particleCount(), live);
    // Longer than the 1 s lifetime, so even a particle born just before Stop has died.
    Run(1.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Run(0.5);
    EXPECT_GT(ps->particleCount(), 0);
    // Passing true drops the live particles at once; the count is checked with no frame in
    // between.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, PlayOnAwakeOffWaitsForPlayAndEmitIgnoresIt) {
    auto* ps = MakeParticles([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 50;
        p.maxParticles = 30;
        p.startLifetime = 10.0f;
    });
    Run(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Emit adds particles immediately, even though the system is not playing and no frame has run.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Play();
    Run(2.0);
    // 2 s at 50 per second would add 100 to the 5 already there. None dies within its 10 s, so
    // only maxParticles holds the count at 30.
    EXPECT_EQ(ps->particleCount(), 30);  // capped
}

TEST_F(EffectsTest, ParticlesMoveFallAndFollowTheQualityLevel) {
    auto* ps = MakeParticles([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.startSpeed = 0.0f;
        p.gravityModifier = 1;
        p.startLifetime = 5.0f;
        p.shapeRadius = 0;
    });
    // Must come before Emit so that the particle is born at y = 10. Zero radius and zero speed
    // leave gravity as the only thing that moves it.
    ps->transform().SetPosition({0, 10, 0});
    ps->Emit(1);
    Run(1.0);
    ASSERT_EQ(ps->particleCount(), 1);
    // Free fall for 1 s covers about 4.9 units. Integrating in 60 steps lands slightly off that,
    // for example 4.98 when velocity is updated before position, hence the tolerance.
    EXPECT_NEAR(ps->particles()[0].position.y, 10 - 4.9, 0.15);
    // The bounds must follow the particles rather than stay at the emitter, which is still at y =
    // 10.
    EXPECT_NEAR(ps->bounds().center.y, ps->particles()[0].position.y, 1e-4);

    // Sparks fly out along the emitter's forward.
    auto* sparks = MakeParticles([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.startSpeed = 10.0f;
        p.shapeAngle = 10;
        p.startLifetime = 5.0f;
    });
    sparks->transform().SetRotation(Euler(0, 90, 0));  // facing +x
    sparks->Emit(20);
    Run(0.5);
    // At 10 units per second for 0.5 s, a spark at the 10 degree edge of the cone travels 10 *
    // cos(10°) * 0.5, about 4.9 along x. The limit of 4 leaves some slack.
    for (const Particle& p : sparks->particles()) EXPECT_GT(p.position.x, 4.0f);

    // Sets the level before building a new system and counts only that system's particles, so the
    // ones still running from earlier do not matter. Level 0 keeps 40% of the rate, 40 of 100.
    auto rateAt = [&](int level) {
        Quality::SetLevel(level);
        auto* s = MakeParticles([](ParticleSystem& p) {
            p.rateOverTime = 100;
            p.startLifetime = 10.0f;
        });
        Run(1.0);
        return s->particleCount();
    };
    EXPECT_NEAR(rateAt(2), 100, 2);
    EXPECT_NEAR(rateAt(0), 40, 2);
}

TEST_F(EffectsTest, HeadlessFrameCountsDrawnParticles) {
    CreateGameObject("cam")->AddComponent<Camera>()->transform().SetPosition({0, 0, -10});
    auto* ps = MakeParticles([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.startSpeed = 0.0f;
        p.startLifetime = 5.0f;
        p.bursts = {{0, 12}};
    });
    Runtime::Frame(1.0 / 60);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Graphics::lastFrame().particles, 12);
    EXPECT_TRUE(Graphics::lastFrame().WasVisible(ps));
    // Clears the system and stops it, so the next frame has nothing to draw.
    ps->Stop(true);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Graphics::lastFrame().particles, 0);
}

// Animator.

class AnimatorTest : public EffectsTest {
  protected:
    // Points to a component that belongs to the runtime; it is valid from SetUp until the reset in
    // TearDown and must not be deleted here.
    Animator* anim = nullptr;
    int entered = 0;
    void SetUp() override {
        // Has to run first, since it resets the runtime and would discard an animator created
        // earlier.
        EffectsTest::SetUp();
        // Lasts to the end of SetUp, so the animator is enabled only once all states and
        // transitions exist.
        ConstructionScope scope;
        anim = CreateGameObject("countdown")->AddComponent<Animator>();
        anim->AddState({.name = "Idle", .duration = 1, .loop = true});
        // Moves "scale" from 2 to 1 over one second, then goes on to Idle by itself. The callback
        // counts entries, which lets tests see a replay that leaves the state name unchanged.
        anim->AddState({.name = "Count",
                        .duration = 1,
                        .next = "Idle",
                        .floatParam = "scale",
                        .from = 2,
                        .to = 1,
                        .onEnter = [this] { ++entered; }});
        anim->AddState({.name = "Open", .duration = 0.5f});
        // Names no source state, so it also applies while Count is already playing; the retrigger
        // test depends on that.
        anim->AddTransition({.to = "Count", .trigger = "Count"});
        anim->AddTransition({.from = "Idle", .to = "Open", .boolParam = "open"});
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndTriggersMoveOnTheNextStep) {
    EXPECT_EQ(anim->GetCurrentState(), "Idle");
    anim->SetTrigger("Count");
    // SetTrigger only records the request. Transitions are evaluated in the next frame, which also
    // consumes the trigger.
    EXPECT_EQ(anim->GetCurrentState(), "Idle");
    EXPECT_TRUE(anim->IsTriggerSet("Count"));
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(anim->GetCurrentState(), "Count");
    EXPECT_FALSE(anim->IsTriggerSet("Count"));  // used up
    EXPECT_EQ(entered, 1);
    // A trigger no transition listens to waits until reset.
    anim->SetTrigger("Nobody");
    Runtime::Frame(1.0 / 60);
    EXPECT_TRUE(anim->IsTriggerSet("Nobody"));
    anim->ResetTrigger("Nobody");
    EXPECT_FALSE(anim->IsTriggerSet("Nobody"));
    // The history lists triggers as they were set, so it still holds both after one was consumed
    // and the other reset.
    EXPECT_EQ(anim->triggerHistory(), (std::vector<std::string>{"Count", "Nobody"}));
}

TEST_F(AnimatorTest, TimedStatesDriveTheirFloatAndMoveOnWhenDone) {
    anim->Play("Count");
    // Play switches at once, unlike a trigger, and the driven float has its start value before any
    // frame runs.
    EXPECT_FLOAT_EQ(anim->GetFloat("scale"), 2);
    Run(0.5);
    // Halfway through, 2 + (1 - 2) * 0.5 = 1.5.
    EXPECT_NEAR(anim->GetFloat("scale"), 1.5, 0.03);
    EXPECT_NEAR(anim->normalizedTime(), 0.5, 0.03);
    Run(0.55);
    EXPECT_EQ(anim->GetCurrentState(), "Idle");
    // The total of 1.05 s is past the end of Count, and the float must rest exactly on its end
    // value, not on the last step before it.
    EXPECT_FLOAT_EQ(anim->GetFloat("scale"), 1);
    // Retriggering replays from the start each time.
    anim->SetTrigger("Count");
    Runtime::Frame(1.0 / 60);
    anim->SetTrigger("Count");
    Runtime::Frame(1.0 / 60);
    // One entry from Play and one from each trigger. The second trigger arrives while Count is
    // playing and restarts it, so the normalized time is back to about one frame.
    EXPECT_EQ(entered, 3);
    EXPECT_LT(anim->normalizedTime(), 0.05);
}

TEST_F(AnimatorTest, BoolsPlayAndTimeModes) {
    anim->SetBool("open", true);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(anim->GetCurrentState(), "Open");
    Run(1.0);
    EXPECT_EQ(anim->GetCurrentState(), "Open");  // no next: holds its last frame
    // 1 s is twice the length of Open, yet the normalized time stops at 1 instead of growing to 2.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
    {
        LogCapture log;
        // An unknown state is logged by name and otherwise ignored; the current state stays.
        anim->Play("Missing");
        EXPECT_TRUE(log.Contains("Missing"));
    }
    EXPECT_EQ(anim->GetCurrentState(), "Open");
    // Paused game: normal animators stand still, unscaled ones (results panels) go on.
    Time::SetTimeScale(0);
    anim->Play("Count");
    Run(0.5);
    EXPECT_NEAR(anim->normalizedTime(), 0, 1e-6);
    // Switched in the middle of the state: the paused half second was not counted, so the next 0.5
    // s of real steps brings it to 0.5.
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    Run(0.5);
    EXPECT_NEAR(anim->normalizedTime(), 0.5, 0.03);
    // Re-enabling starts over from the default state.
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    // Checked before another frame runs, so the restart has to happen in the enable call itself.
    EXPECT_EQ(anim->GetCurrentState(), "Idle");
    EXPECT_EQ(anim->stateHistory().front(), "Idle");
    anim->SetInteger("n", 3);
    EXPECT_EQ(anim->GetInteger("n"), 3);
    // A bool that was never set reads as false.
    EXPECT_FALSE(anim->GetBool("unset"));
}

}  // namespace

/*
 * Drives coroutines, named timers, messages and events by stepping the runtime by hand with Frame,
 * RunFrames and RunSeconds, so timing does not depend on the wall clock. The routine tests share a
 * Runner made by the fixture, whose coroutines and handlers leave a trace in log or ticks that
 * shows both order and timing. Runtime state is global, so the fixture resets it before and after
 * each test. The event tests work on plain Event objects, except the last, which ties a
 * subscription to the life of a component.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.hpp"

using namespace engine;

namespace {
struct Runner : Component {
    std::vector<std::string> log;
    int ticks = 0;
    bool flag = false;
    Coroutine Seconds() {
        log.push_back("begin");
        co_await WaitForSeconds{1.0f};
        log.push_back("after 1s");
    }
    Coroutine Realtime() {
        co_await WaitForSecondsRealtime{0.5f};
        log.push_back("real");
    }
    // Counts before it waits, so starting it adds one tick at once and each later frame adds
    // another. It has no end of its own and runs until something stops it.
    Coroutine Frames() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Coroutine Fixed() {
        co_await WaitForFixedUpdate{};
        log.push_back("fixed");
    }
    Coroutine Until() {
        // The condition is evaluated after this call has returned to the engine and reads flag
        // through this, so the component must still be alive whenever it is checked.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    Coroutine Child() {
        log.push_back("child");
        co_await NextFrame{};
        log.push_back("child done");
    }
    Coroutine Parent() {
        // Awaiting a coroutine runs it straight away up to its first wait; the parent continues
        // once the child has finished.
        co_await Child();
        log.push_back("parent done");
    }
    void Ping() { log.push_back("ping"); }
    void Take(int v) { log.push_back("take " + std::to_string(v)); }
    // Timers and messages find their method through these strings. A name that is not listed, such
    // as "Nope", ends in a logged error.
    ENGINE_MESSAGES(Msg("Ping", &Runner::Ping), Msg("Take", &Runner::Take))
};

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        r = CreateGameObject("runner")->AddComponent<Runner>();
        // One frame passes before the test body, so tests begin with a component that has already
        // been through a frame.
        Runtime::Frame(1.0 / 60);
    }
    void TearDown() override { Runtime::Reset(); }
    Runner* r = nullptr;
};
}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenWaitsScaledSeconds) {
    r->StartCoroutine(r->Seconds());
    EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
    // 0.9 s is still short of the one second wait; the next 0.2 s brings the total to 1.1 s.
    Runtime::RunSeconds(0.9);
    EXPECT_EQ(r->log.size(), 1u);
    Runtime::RunSeconds(0.2);
    EXPECT_EQ(r->log.back(), "after 1s");
}

TEST_F(RoutineTest, ScaledWaitHoldsAtTimeScaleZeroRealtimeDoesNot) {
    Time::SetTimeScale(0);
    r->StartCoroutine(r->Seconds());
    r->StartCoroutine(r->Realtime());
    // Two real seconds pass while scaled time stands still, so the half second realtime wait ends
    // and the scaled one has not advanced at all. It then needs its full second after the scale
    // returns to 1.
    Runtime::RunSeconds(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    Runtime::RunSeconds(1.1);
    EXPECT_EQ(r->log.back(), "after 1s");
}

TEST_F(RoutineTest, FrameFixedConditionAndNestedWaits) {
    r->StartCoroutine(r->Frames());
    EXPECT_EQ(r->ticks, 1);
    Runtime::RunFrames(3);
    // One tick from the start plus three frames makes 4.
    EXPECT_EQ(r->ticks, 4);
    r->StartCoroutine(r->Fixed());
    Runtime::Frame(0.02);
    EXPECT_EQ(r->log.back(), "fixed");
    r->StartCoroutine(r->Until());
    Runtime::RunFrames(3);
    EXPECT_NE(r->log.back(), "until");
    r->flag = true;
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(r->log.back(), "until");
    r->log.clear();
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->log, std::vector<std::string>{"child"});
    // A single frame finishes both: the child ends its wait and the parent resumes within the same
    // frame, not one later.
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child", "child done", "parent done"}));
}

TEST_F(RoutineTest, StopsWithObjectDeactivationDestroyAndStopCalls) {
    Routine h = r->StartCoroutine(r->Frames());
    Runtime::RunFrames(2);
    r->StopCoroutine(h);
    int t = r->ticks;
    Runtime::RunFrames(2);
    EXPECT_EQ(r->ticks, t);
    r->StartCoroutine(r->Frames());
    // Switching off and on again with no frame between is enough to end the routine, so the stop
    // happens at deactivation and is not a check made on the next frame.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    t = r->ticks;
    Runtime::RunFrames(2);
    EXPECT_EQ(r->ticks, t);  // deactivation ended it for good
    r->StartCoroutine(r->Frames());
    // The count of 1 also shows that the two routines stopped earlier are no longer held.
    EXPECT_EQ(Runtime::RoutineCount(), 1u);
    Destroy(r->gameObject());
    Runtime::RunFrames(2);
    EXPECT_EQ(Runtime::RoutineCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutine) {
    r->gameObject()->SetActive(false);
    LogCapture log;
    EXPECT_FALSE(r->StartCoroutine(r->Frames()));
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, RoutinesStopAtSceneChange) {
    SceneManager::Register(7, "S", [] {});
    SceneManager::Register(8, "T", [] {});
    SceneManager::LoadScene(7);
    Runtime::Frame(1.0 / 60);
    // Made after scene 7 has become current, so this object belongs to that scene and goes with it
    // when scene 8 replaces it.
    auto* sceneRunner = CreateGameObject("x")->AddComponent<Runner>();
    sceneRunner->StartCoroutine(sceneRunner->Frames());
    SceneManager::LoadScene(8);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Runtime::RoutineCount(), 0u);
}

TEST_F(RoutineTest, TimersByNameFireOnScaledTimeAndWhileInactive) {
    r->Invoke("Ping", 0.5f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->gameObject()->SetActive(false);
    Runtime::RunSeconds(0.6);
    EXPECT_EQ(r->log, std::vector<std::string>{"ping"});
    EXPECT_FALSE(r->IsInvoking("Ping"));
    // The first delay is 0.1 s and the period 0.25 s, so the fifth call would fall at 1.1 s, just
    // past the second being run. Four calls plus the earlier one give 5.
    r->InvokeRepeating("Ping", 0.1f, 0.25f);
    Runtime::RunSeconds(1.0);
    EXPECT_EQ(r->log.size(), 5u);  // 0.1, 0.35, 0.6, 0.85 after the first
    r->CancelInvoke("Ping");
    Runtime::RunSeconds(1.0);
    EXPECT_EQ(r->log.size(), 5u);
}

TEST_F(RoutineTest, UnknownTimerAndMessageAreErrorLines) {
    LogCapture log;
    // The error appears when the timer is requested, since no frame runs before the check.
    r->Invoke("Nope", 0.1f);
    EXPECT_TRUE(log.Contains("couldn't be called"));
    r->gameObject()->SendMessage("Nope");
    EXPECT_TRUE(log.Contains("has no receiver"));
    r->gameObject()->SendMessage("Take", std::any(7));
    EXPECT_EQ(r->log.back(), "take 7");
}

TEST_F(RoutineTest, BroadcastReachesActiveDescendantsOnly) {
    auto* child = CreateGameObject("child", &r->transform())->AddComponent<Runner>();
    auto* hidden = CreateGameObject("hidden", &r->transform())->AddComponent<Runner>();
    hidden->gameObject()->SetActive(false);
    r->gameObject()->BroadcastMessage("Ping");
    EXPECT_EQ(r->log.size(), 1u);
    EXPECT_EQ(child->log.size(), 1u);
    EXPECT_TRUE(hidden->log.empty());
}

TEST(EventTest, SnapshotRaiseAndSelfUnsubscribe) {
    Event<int> e;
    std::vector<int> got;
    EventToken self = 0;
    // The token is declared before the handler that captures it by reference, and gets its value
    // only when Subscribe returns. Raise(1) must still reach the second handler although the first
    // has just removed itself, giving 1 and 10; Raise(2) then adds only 20.
    self = e.Subscribe([&](int v) {
        got.push_back(v);
        e.Unsubscribe(self);
    });
    e.Subscribe([&](int v) { got.push_back(v * 10); });
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
    e.Clear();
    e.Raise(3);  // nobody listening: nothing happens
    EXPECT_EQ(got.size(), 3u);
}

TEST(EventTest, SubscriptionHandleUnsubscribesWhenItGoes) {
    Event<int> e;
    std::vector<int> got;
    {
        Subscription a = e.Listen([&](int v) { got.push_back(v); });
        EXPECT_TRUE(a);
        e.Raise(1);
        // Moving hands the one subscription over; the emptied handle removes nothing.
        Subscription b = std::move(a);
        EXPECT_FALSE(a);
        a.Reset();
        e.Raise(2);
        // Reassigning drops the old subscription before holding the new one.
        b = e.Listen([&](int v) { got.push_back(v * 10); });
        EXPECT_EQ(e.Count(), 1u);
        e.Raise(3);
    }
    EXPECT_TRUE(e.Empty());
    e.Raise(4);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 30}));

    // Handles and tokens on one event leave each other alone.
    EventToken token = e.Subscribe([&](int v) { got.push_back(-v); });
    {
        Subscription s = e.Listen([&](int) { got.push_back(0); });
        s.Reset();
        s.Reset();  // twice is harmless
    }
    got.clear();
    e.Raise(5);
    EXPECT_EQ(got, (std::vector<int>{-5}));
    e.Unsubscribe(token);
}

TEST(EventTest, HandleMayUnsubscribeDuringRaiseAndOutliveItsEvent) {
    std::vector<int> got;
    Subscription late;
    {
        // The event lives in this inner block while late is declared outside it, so the handle is
        // still held after its event has been freed.
        auto e = std::make_unique<Event<int>>();
        Subscription self;
        self = e->Listen([&](int v) {
            got.push_back(v);
            self.Reset();  // a handler dropping its own handle mid-raise
        });
        late = e->Listen([&](int v) { got.push_back(v * 10); });
        e->Raise(1);
        e->Raise(2);
        EXPECT_FALSE(self);
        EXPECT_EQ(e->Count(), 1u);
    }
    EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
    late.Reset();  // the event is gone: nothing to remove, nothing touched
    EXPECT_FALSE(late);
}

namespace {
// A component listening through a handle stops hearing the event once destroyed, with no
// OnDestroy of its own.
class Listener : public Component {
  public:
    // Shared by all listeners and alive for the whole process, so a subscription left behind would
    // carry over into later tests.
    static inline Event<int> Ping;
    std::vector<int> heard;
    // Declared after heard and therefore destroyed before it, so the handler is gone before the
    // vector it writes to.
    Subscription sub;
    void Awake() override {
        sub = Ping.Listen([this](int v) { heard.push_back(v); });
    }
};
}  // namespace

TEST(EventTest, ComponentHandleGoesWithItsComponent) {
    Runtime::Reset();
    // A Ref turns false once its component is destroyed, which a raw pointer could not show.
    Ref<Listener> l = CreateGameObject("ears")->AddComponent<Listener>();
    Listener::Ping.Raise(1);
    EXPECT_EQ(l->heard, std::vector<int>{1});
    Destroy(l->gameObject());
    Runtime::Frame(1.0 / 60);
    EXPECT_FALSE(l);
    EXPECT_TRUE(Listener::Ping.Empty());
    Listener::Ping.Raise(2);  // would reach freed memory under the sanitizer if still subscribed
    Runtime::Reset();
}

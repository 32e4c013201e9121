/*
 * Pins down the engine's object life cycle: the order of callbacks within a frame and a scene
 * change, when destruction takes effect, and how transforms, lookups and references follow
 * changes. Probe components append a line to the shared g_log for each callback they override, and
 * the tests compare that log after direct calls and after frames run by hand with Runtime::Frame.
 * The fixture resets the runtime, the scene registry and the log before each test, as all three
 * are global. Objects that need their fields set before Awake are built inside a
 * ConstructionScope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"

using namespace engine;

namespace {
// Lines have the form tag.Step and stand in call order; tests clear it midway to look at later
// steps alone.
std::vector<std::string> g_log;

// The tag is read at the moment of each call, so it has to be set before Awake for the first lines
// to carry it.
class Probe : public Component {
  public:
    std::string tag = "p";
    int order = 0;
    int ExecutionOrder() const override { return order; }
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ".Fixed"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".Late"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        SceneManager::ClearRegistry();
        g_log.clear();
    }
    void TearDown() override { Runtime::Reset(); }
    static int CountOf(const std::string& s) {
        int n = 0;
        for (auto& l : g_log) n += l == s;
        return n;
    }
    // Gives the first position only; -1 means the line was never logged.
    static int IndexOf(const std::string& s) {
        for (size_t i = 0; i < g_log.size(); ++i)
            if (g_log[i] == s) return static_cast<int>(i);
        return -1;
    }
};

// The scope holds the creation step back until the fields are set; without it Awake would log the
// default tag "p" and the order would still be 0.
Probe* MakeProbe(const std::string& tag, int order = 0) {
    ConstructionScope scope;  // fields are set before the creation step, as in a scene
    auto* go = CreateGameObject(tag);
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    p->order = order;
    return p;
}
}  // namespace

TEST_F(EngineTest, SceneLoadRunsEveryCreationAndEnableBeforeAnyStart) {
    SceneManager::Register(0, "Test", [] {
        MakeProbe("a");
        MakeProbe("b");
    });
    SceneManager::LoadScene(0);
    Runtime::Frame(1.0 / 60);
    // Only the first six lines matter here; the rest of the frame logs its updates after them.
    std::vector<std::string> head(g_log.begin(), g_log.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                              "b.Start"}));
    EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
}

TEST_F(EngineTest, ExecutionOrderSortsStartAndSteps) {
    {
        ConstructionScope scope;
        // Creation order is late, early, mid, while the steps must run by order -5, 0, 10, so the
        // two orders cannot be mistaken for each other.
        MakeProbe("late", 10);
        MakeProbe("early", -5);
        MakeProbe("mid", 0);
    }
    Runtime::Frame(1.0 / 60);
    EXPECT_LT(IndexOf("early.Start"), IndexOf("mid.Start"));
    EXPECT_LT(IndexOf("mid.Start"), IndexOf("late.Start"));
    EXPECT_LT(IndexOf("early.Update"), IndexOf("mid.Update"));
    EXPECT_LT(IndexOf("mid.Update"), IndexOf("late.Update"));
    // Creation and enable keep creation order.
    EXPECT_LT(IndexOf("late.Awake"), IndexOf("early.Awake"));
}

TEST_F(EngineTest, EnableIsSynchronousInsideInstantiateAndSetActive) {
    Resources::RegisterTemplate("Things/Box",
                                [](GameObject& root) { root.AddComponent<Probe>()->tag = "box"; });
    GameObject* go = Instantiate(Resources::LoadPrefab("Things/Box"));
    ASSERT_NE(go, nullptr);
    // The clone is named after the last part of the path, with (Clone) added.
    EXPECT_EQ(go->name, "Box(Clone)");
    // No frame has run yet, so both lines must come from within Instantiate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"box.Awake", "box.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(g_log.back(), "box.OnDisable");
    go->SetActive(true);
    EXPECT_EQ(g_log.back(), "box.OnEnable");
    EXPECT_EQ(CountOf("box.Awake"), 1);
    EXPECT_EQ(CountOf("box.Start"), 0);  // start waits for the next start phase
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(CountOf("box.Start"), 1);
}

TEST_F(EngineTest, StartIsSkippedForObjectsDeactivatedBeforeIt) {
    Probe* p = MakeProbe("p");
    // The probe is made but no frame has run, so its Start is still pending when it goes inactive.
    p->gameObject()->SetActive(false);
    Runtime::RunFrames(3);
    EXPECT_EQ(CountOf("p.Start"), 0);
    EXPECT_EQ(CountOf("p.Update"), 0);
    // The skipped Start is owed, not lost: it runs once, in the first frame that finds the object
    // active.
    p->gameObject()->SetActive(true);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(CountOf("p.Start"), 1);
    EXPECT_EQ(CountOf("p.Update"), 1);
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* go;
    {
        ConstructionScope scope;
        go = CreateGameObject("sleeper");
        // Deactivated before the probe is added, so closing the scope has nothing to wake.
        go->SetActive(false);
        go->AddComponent<Probe>()->tag = "s";
    }
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(EngineTest, DestroyIsDeferredButCallbacksStopAtOnce) {
    Probe* p = MakeProbe("d");
    Runtime::Frame(1.0 / 60);
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(p->gameObject());
    Destroy(p->gameObject());
    EXPECT_TRUE(ref);  // still there until the end of the frame
    g_log.clear();
    Runtime::Frame(1.0 / 60);
    // After the clear only the two closing lines appear: the object is still there when the frame
    // begins but gets no further Update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // A dead reference throws on access instead of handing out a freed object.
    EXPECT_THROW(ref->tag, MissingReferenceError);
}

TEST_F(EngineTest, DestroyWithDelayAndChildrenGoWithParent) {
    Probe* parent = MakeProbe("parent");
    Probe* child = MakeProbe("child");
    child->transform().SetParent(&parent->transform());
    Ref<Probe> c(child);
    Destroy(parent->gameObject(), 0.5f);
    // 0.4 s is short of the 0.5 s delay and 0.4 + 0.2 = 0.6 s is past it; the child has no delay
    // of its own and goes with its parent.
    Runtime::RunSeconds(0.4);
    EXPECT_TRUE(c);
    Runtime::RunSeconds(0.2);
    EXPECT_FALSE(c);
}

TEST_F(EngineTest, FrameOrderAndFixedSteps) {
    MakeProbe("f");
    // Two steps leave 0.01 s over, and the leftover is carried, which is why the next frame of
    // only 0.01 s reaches a third step.
    Runtime::Frame(0.05);  // 2 fixed steps of 0.02 s
    std::vector<std::string> expected{"f.Awake", "f.OnEnable", "f.Start", "f.Fixed",
                                      "f.Fixed", "f.Update",   "f.Late"};
    EXPECT_EQ(g_log, expected);
    g_log.clear();
    Runtime::Frame(0.01);  // accumulates 0.06 s in all: one more step
    EXPECT_EQ(CountOf("f.Fixed"), 1);
}

TEST_F(EngineTest, DeltaTimeClampAndTimeScaleZero) {
    float seen = -1;
    struct Watch : Component {
        float* out;
        void Update() override { *out = Time::deltaTime(); }
    };
    CreateGameObject("w")->AddComponent<Watch>()->out = &seen;
    // A frame of 2 s is reported to callbacks as a third of a second.
    Runtime::Frame(2.0);
    EXPECT_FLOAT_EQ(seen, 1.0f / 3.0f);
    Time::SetTimeScale(0);
    MakeProbe("z");
    // Takes the new probe through its Awake and Start, so that the frame measured after the clear
    // holds only regular steps.
    Runtime::Frame(1.0 / 60);
    g_log.clear();
    Runtime::Frame(0.5);
    EXPECT_FLOAT_EQ(seen, 0.0f);
    EXPECT_EQ(CountOf("z.Fixed"), 0);
    EXPECT_EQ(CountOf("z.Update"), 1);
    // Real time is neither clamped nor scaled: 2 + 0.0167 + 0.5 = 2.5167 s.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0 + 1.0 / 60 + 0.5, 1e-4);
}

TEST_F(EngineTest, ExceptionInCallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    CreateGameObject("t")->AddComponent<Thrower>();
    MakeProbe("after");
    LogCapture log;
    Runtime::Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(CountOf("after.Update"), 1);
}

TEST_F(EngineTest, FindObjectOfTypeSeesActiveOnly) {
    Probe* a = MakeProbe("a");
    a->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), a);
    Probe* b = MakeProbe("b");
    EXPECT_EQ(FindObjectOfType<Probe>(), b);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneChanges) {
    SceneManager::Register(0, "One", [] { MakeProbe("scene1"); });
    SceneManager::Register(1, "Two", [] { MakeProbe("scene2"); });
    SceneManager::LoadScene("One");
    Runtime::Frame(1.0 / 60);
    // Made while scene One is active, so without DontDestroyOnLoad it would go when scene Two
    // replaces it.
    Probe* keeper = MakeProbe("keeper");
    DontDestroyOnLoad(keeper->gameObject());
    Ref<Probe> k(keeper);
    // Two probes are active by now; this relies on the lookup returning the scene's own, created
    // before the keeper.
    Ref<Probe> s1(FindObjectOfType<Probe>());
    SceneManager::LoadScene(1);
    Runtime::Frame(1.0 / 60);
    EXPECT_TRUE(k);
    EXPECT_FALSE(s1);
    EXPECT_EQ(SceneManager::activeName(), "Two");
}

TEST_F(EngineTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::Register(0, "A", [] {});
    SceneManager::Register(1, "B", [] { MakeProbe("b"); });
    SceneManager::LoadScene(0);
    Runtime::Frame(1.0 / 60);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = 0;
    // While activation is held back, progress may only rise and comes to rest at 0.9, with the old
    // scene still active; the rest follows in the frame after activation is allowed.
    for (int i = 0; i < 20; ++i) {
        Runtime::Frame(1.0 / 60);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
    op->allowSceneActivation = true;
    Runtime::Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
}

TEST_F(EngineTest, TransformHierarchy) {
    GameObject* p = CreateGameObject("parent");
    GameObject* c = CreateGameObject("child", &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Euler(0, 90, 0));
    c->transform().SetLocalPosition({0, 0, 2});
    Vector3 w = c->transform().position();
    // The parent's quarter turn about y takes the child's local +z to world +x, so x is 10 + 2 =
    // 12 and z is 0.
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    EXPECT_EQ(p->transform().Find("child"), &c->transform());
    EXPECT_EQ(p->transform().Find("nobody"), nullptr);
    c->transform().SetParent(nullptr);  // keeps the world pose
    EXPECT_NEAR(c->transform().position().x, 12, 1e-4);
}

// World values are kept once read; a change anywhere above must still reach them.
TEST_F(EngineTest, CachedWorldPoseFollowsEveryChangeAbove) {
    GameObject* a = CreateGameObject("a");
    GameObject* b = CreateGameObject("b", &a->transform());
    GameObject* c = CreateGameObject("c", &b->transform());
    b->transform().SetLocalPosition({0, 0, 1});
    c->transform().SetLocalPosition({0, 0, 1});
    Transform& t = c->transform();
    EXPECT_NEAR(t.position().z, 2, 1e-5);  // read once: now cached
    // The counter must rise when a move further up changes this world pose, although c itself is
    // not touched.
    const uint64_t changes = t.changes();

    a->transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(t.position().x, 5, 1e-5);
    EXPECT_GT(t.changes(), changes);
    a->transform().SetRotation(Euler(0, 90, 0));
    // The offset of 2 along z now points along x: 5 + 2 = 7.
    EXPECT_NEAR(t.position().x, 7, 1e-4);
    EXPECT_NEAR(glm::dot(t.forward(), Vector3(1, 0, 0)), 1, 1e-4);
    a->transform().SetLocalScale({2, 2, 2});
    // Scaling a by 2 doubles that offset: 5 + 2 * 2 = 9.
    EXPECT_NEAR(t.position().x, 9, 1e-4);
    EXPECT_NEAR(t.lossyScale().x, 2, 1e-5);
    EXPECT_NEAR(t.localToWorldMatrix()[3].x, 9, 1e-4);

    // A new parent, then none: the world pose stays, and later moves of the old parent don't count.
    GameObject* d = CreateGameObject("d");
    d->transform().SetPosition({0, 0, -10});
    t.SetParent(&d->transform());
    EXPECT_NEAR(t.position().x, 9, 1e-4);
    // When attached, t was 10 ahead of d on z, so moving d to the origin carries it from z = 0 to
    // z = 10.
    d->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(t.position().z, 10, 1e-4);
    a->transform().SetPosition({100, 0, 0});
    EXPECT_NEAR(t.position().x, 9, 1e-4);
    t.SetParent(nullptr);
    d->transform().SetPosition({50, 0, 0});
    EXPECT_NEAR(t.position().x, 9, 1e-4);
}

// A start step that destroys objects at once: what it destroyed never starts, the rest do.
TEST_F(EngineTest, StartThatDestroysOthersAtOnce) {
    // Order -1 puts its Start ahead of the probes at 0, so the victims are destroyed while their
    // own Start is still pending in the same phase.
    struct Killer : Component {
        std::vector<GameObject*> victims;
        void Start() override {
            g_log.push_back("killer.Start");
            for (auto* v : victims) Runtime::DestroyImmediate(v);
        }
        int ExecutionOrder() const override { return -1; }
    };
    Killer* k = nullptr;
    Probe *x = nullptr, *y = nullptr;
    {
        ConstructionScope scope;
        k = CreateGameObject("killer")->AddComponent<Killer>();
        x = MakeProbe("x");
        y = MakeProbe("y");
        k->victims = {x->gameObject()};
    }
    Ref<Probe> xr(x), yr(y);
    Runtime::Frame(1.0 / 60);
    EXPECT_FALSE(xr);
    EXPECT_EQ(CountOf("x.Start"), 0);
    // The victim was awake already, so it still gets its OnDestroy, once.
    EXPECT_EQ(CountOf("x.OnDestroy"), 1);
    EXPECT_EQ(CountOf("y.Start"), 1);
    EXPECT_EQ(CountOf("y.Update"), 1);
    EXPECT_LT(IndexOf("killer.Start"), IndexOf("y.Start"));
}

// Lookups kept across frames must see every change of what the subtree holds, and nothing else.
TEST_F(EngineTest, KeptLookupsFollowEveryChangeOfTheSubtreesMakeUp) {
    struct Tagged : Component {};
    GameObject* car = CreateGameObject("car");
    GameObject* a = CreateGameObject("a", &car->transform());
    GameObject* b = CreateGameObject("b", &car->transform());
    GameObject* stray = CreateGameObject("stray");
    // Both lookups live through the whole test, so each check after a change asks whether a kept
    // result noticed it.
    CachedComponentsInChildren<Tagged> inChildren;
    CachedComponent<Tagged> onA;
    // Names are joined in the order gathered, which makes a change of order as visible as a change
    // of members.
    auto names = [&] {
        std::string s;
        for (auto* t : inChildren.Get(car)) s += t->gameObject()->name;
        return s;
    };
    EXPECT_EQ(names(), "");
    EXPECT_EQ(onA.Get(a), nullptr);

    Tagged* ta = a->AddComponent<Tagged>();
    b->AddComponent<Tagged>();
    stray->AddComponent<Tagged>();
    EXPECT_EQ(names(), "ab");
    EXPECT_EQ(onA.Get(a), ta);

    // The version must stand still for changes that leave the subtree's make-up alone: a move, a
    // deactivation and a SetParent on an object outside car.
    const uint64_t before = car->transform().structureVersion();
    a->transform().SetLocalPosition({1, 2, 3});
    a->SetActive(false);  // inactive objects are still gathered
    stray->transform().SetParent(nullptr);
    EXPECT_EQ(car->transform().structureVersion(), before);
    EXPECT_EQ(names(), "ab");

    b->transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "ba");
    stray->transform().SetParent(&b->transform());
    // Parents come before their children and siblings keep their order: b, then stray under it,
    // then a.
    EXPECT_EQ(names(), "bstraya");
    stray->transform().SetParent(nullptr);
    EXPECT_EQ(names(), "ba");

    Runtime::Destroy(ta);  // leaves the lists at once, though freed at the frame's end
    EXPECT_EQ(names(), "b");
    EXPECT_EQ(onA.Get(a), nullptr);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(onA.Get(a), nullptr);
    // A replacement on the same object must be found as well, after the kept result has been null.
    ta = a->AddComponent<Tagged>();
    EXPECT_EQ(onA.Get(a), ta);
    Runtime::Destroy(b);
    EXPECT_EQ(names(), "a");
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(names(), "a");
    Runtime::DestroyImmediate(a);
    EXPECT_EQ(names(), "");
}

// Steps a type lacks are learnt per exact type: a subtype that has the step still gets it, also
// when it wakes after the base type was seen without it.
TEST_F(EngineTest, AStepLearntMissingFromOneTypeStaysWithItsSubtypes) {
    struct Plain : Component {
        void Start() override { g_log.push_back("plain.Start"); }
    };
    struct Stepping : Plain {
        void Update() override { g_log.push_back("stepping.Update"); }
        void LateUpdate() override { g_log.push_back("stepping.Late"); }
    };
    GameObject* a = CreateGameObject("a");
    a->AddComponent<Plain>();
    GameObject* b = CreateGameObject("b");
    b->SetActive(false);
    b->AddComponent<Stepping>();
    GameObject* c = CreateGameObject("c");
    c->SetActive(false);
    c->AddComponent<Plain>();
    // Three frames with only Plain awake let the engine learn that Plain has no Update; Stepping
    // is still inactive all this time.
    Runtime::RunFrames(3);
    EXPECT_EQ(CountOf("plain.Start"), 1);
    EXPECT_EQ(CountOf("stepping.Update"), 0);

    b->SetActive(true);
    c->SetActive(true);
    Runtime::RunFrames(2);
    // Start comes from Plain for all three objects, Stepping included: one for a, then one each
    // for b and c.
    EXPECT_EQ(CountOf("plain.Start"), 3);
    EXPECT_EQ(CountOf("stepping.Update"), 2);
    EXPECT_EQ(CountOf("stepping.Late"), 2);
}

// A scene change takes every root of the old scene in the order they were made: each subtree is
// disabled, then destroyed. What a callback on the way does to an object not reached yet counts: a
// root it destroys at once goes then, once; a child it sets loose goes as a root of its own; an
// object it keeps across scenes stays. What was marked to survive keeps its steps, and the new
// scene's objects get theirs.
TEST_F(EngineTest, SceneUnloadTakesEachRootInTurnAndKeepsWhatSurvives) {
    // What the OnDestroy of root a does to an object the unload has not reached yet.
    enum class Step { kNone, kDestroyC, kKeepC, kLooseD1 };
    struct Case {
        const char* name;
        bool keeper;
        Step step;
        // The OnDisable and OnDestroy lines expected from the scene change, complete and in order.
        std::vector<std::string> unload;
    };
    // The roots are a, b, c and d, with a1 under a and d1 under d. A subtree is disabled as a
    // whole before any of it is destroyed, parent first.
    const std::vector<std::string> allGo{"a.OnDisable", "a1.OnDisable", "a.OnDestroy", "a1.OnDestroy",
                                         "b.OnDisable", "b.OnDestroy",  "c.OnDisable", "c.OnDestroy",
                                         "d.OnDisable", "d1.OnDisable", "d.OnDestroy", "d1.OnDestroy"};
    // With kDestroyC, c goes from inside a.OnDestroy, so its two lines stand before a1.OnDestroy
    // and do not come again at c's own turn. With kLooseD1, d1 is disabled and destroyed after d
    // has gone, rather than together with it.
    const std::vector<Case> cases{
        {"every object goes", false, Step::kNone, allGo},
        {"a kept object stays", true, Step::kNone, allGo},
        {"a destroy step destroys a later root at once",
         true,
         Step::kDestroyC,
         {"a.OnDisable", "a1.OnDisable", "a.OnDestroy", "c.OnDisable", "c.OnDestroy", "a1.OnDestroy",
          "b.OnDisable", "b.OnDestroy", "d.OnDisable", "d1.OnDisable", "d.OnDestroy", "d1.OnDestroy"}},
        {"a destroy step keeps a later root across scenes",
         false,
         Step::kKeepC,
         {"a.OnDisable", "a1.OnDisable", "a.OnDestroy", "a1.OnDestroy", "b.OnDisable", "b.OnDestroy",
          "d.OnDisable", "d1.OnDisable", "d.OnDestroy", "d1.OnDestroy"}},
        {"a destroy step sets a later root's child loose",
         false,
         Step::kLooseD1,
         {"a.OnDisable", "a1.OnDisable", "a.OnDestroy", "a1.OnDestroy", "b.OnDisable", "b.OnDestroy",
          "c.OnDisable", "c.OnDestroy", "d.OnDisable", "d.OnDestroy", "d1.OnDisable", "d1.OnDestroy"}},
    };
    // Logs first and acts second, so lines caused by the step follow a.OnDestroy. With an empty
    // step it behaves as an ordinary probe.
    struct Dropper : Probe {
        std::function<void()> step;
        void OnDestroy() override {
            Probe::OnDestroy();
            if (step) step();
        }
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Runtime::Reset();
        SceneManager::ClearRegistry();
        g_log.clear();
        std::vector<Ref<Probe>> old;
        Ref<Probe> kept;
        // The builder captures by reference, so k, old and kept must still be alive when it runs;
        // that holds because scene 0 is loaded within this same pass of the loop.
        SceneManager::Register(0, "Old", [&] {
            auto* a = CreateGameObject("a")->AddComponent<Dropper>();
            a->tag = "a";
            Probe* a1 = MakeProbe("a1");
            a1->transform().SetParent(&a->transform());
            Probe* b = MakeProbe("b");
            Probe* c = MakeProbe("c");
            Probe* d = MakeProbe("d");
            Probe* d1 = MakeProbe("d1");
            d1->transform().SetParent(&d->transform());
            old = {a, a1, b, d, d1};
            // The raw pointers captured here are still good when the step runs, since a is the
            // first root taken and c and d1 come later.
            if (k.step == Step::kDestroyC) a->step = [c] { Runtime::DestroyImmediate(c->gameObject()); };
            if (k.step == Step::kKeepC) a->step = [c] { DontDestroyOnLoad(c->gameObject()); };
            if (k.step == Step::kLooseD1) a->step = [d1] { d1->transform().SetParent(nullptr); };
            if (k.step == Step::kKeepC)
                kept = c;
            else
                old.push_back(c);
        });
        SceneManager::Register(1, "New", [] { MakeProbe("n"); });
        SceneManager::LoadScene(0);
        Runtime::Frame(1.0 / 60);
        Ref<Probe> keeper;
        if (k.keeper) {
            keeper = MakeProbe("keeper");
            DontDestroyOnLoad(keeper->gameObject());
        }
        // Takes the keeper through its first frame before the log is cleared.
        Runtime::Frame(1.0 / 60);
        g_log.clear();
        SceneManager::LoadScene(1);
        Runtime::Frame(1.0 / 60);
        std::vector<std::string> unload;
        // Updates and the new scene's Awake, OnEnable and Start lines are left out, so only the
        // teardown is compared.
        for (auto& l : g_log)
            if (l.ends_with("OnDisable") || l.ends_with("OnDestroy")) unload.push_back(l);
        EXPECT_EQ(unload, k.unload);
        for (auto& r : old) EXPECT_FALSE(r);
        EXPECT_EQ(static_cast<bool>(kept), k.step == Step::kKeepC);
        // Newcomers and survivors get exactly one Update in the frame of the change, neither
        // skipped nor doubled.
        EXPECT_EQ(CountOf("n.Update"), 1);
        EXPECT_EQ(CountOf("keeper.Update"), k.keeper ? 1 : 0);
        EXPECT_EQ(CountOf("c.Update"), k.step == Step::kKeepC ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(keeper), k.keeper);
        Runtime::Frame(1.0 / 60);
        EXPECT_EQ(CountOf("n.Update"), 2);
        EXPECT_EQ(CountOf("keeper.Update"), k.keeper ? 2 : 0);
        // The new scene's n makes 1, and a keeper or a kept c makes 2; a higher count would mean
        // an object of the old scene was left behind.
        EXPECT_EQ(Runtime::ObjectCount(), 1u + (k.keeper ? 1u : 0u) + (k.step == Step::kKeepC ? 1u : 0u));
    }
}

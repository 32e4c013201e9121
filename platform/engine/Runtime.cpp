#include "platform/engine/Runtime.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "platform/engine/Log.hpp"
#include "platform/engine/RuntimeState.hpp"
#include "platform/engine/Scenes.hpp"
#include "platform/engine/Time.hpp"

namespace engine {
using namespace internal;

namespace {

bool DispatchKeyLess(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->seq_ < b->seq_;
}

}  // namespace

static void ForgetInStepLists(Component* c);

namespace internal {

std::string TypeName(const Component* c) {
    if (!c) return "?";
    int status = 0;
    const char* mangled = typeid(*c).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    std::free(d);
    return out;
}

void ReportError(const Component* c, const char* what, const char* message) {
    std::string owner = c && c->gameObject() ? c->gameObject()->name : "?";
    Log::Error(TypeName(c) + "." + what + " on '" + owner + "': " + message);
}

// ---- Activation and destruction ---------------------------------------------------------------

static void QueueStart(Component* c) {
    if (c->started_ || c->queuedForStart_) return;
    c->queuedForStart_ = true;
    S().pendingStart.push_back(c);
}

void Activate(Component* c) {
    if (c->destroyPending_) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->JoinScene();
        Call(c, "Awake", [&] { c->Awake(); });
    }
    if (c->destroyPending_ || !go->activeInHierarchy()) return;
    if (c->enabled_ && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        Call(c, "OnEnable", [&] { c->OnEnable(); });
        QueueStart(c);
    }
}

void MarkDestroyPending(GameObject* go) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    for (auto& c : go->components_) c->destroyPending_ = true;
    go->transform().StructureChanged();
    for (auto* ch : go->transform().children()) MarkDestroyPending(ch->gameObject());
}

static void DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    c->destroyPending_ = true;
    go->transform().StructureChanged();
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        Call(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) {
        Call(c, "OnDestroy", [&] { c->OnDestroy(); });
        c->LeaveScene();
    }
    auto& s = S();
    std::replace(s.dispatch.begin(), s.dispatch.end(), c, static_cast<Component*>(nullptr));
    std::replace(s.pendingDispatch.begin(), s.pendingDispatch.end(), c, static_cast<Component*>(nullptr));
    std::replace(s.pendingStart.begin(), s.pendingStart.end(), c, static_cast<Component*>(nullptr));
    std::replace(s.startBatch.begin(), s.startBatch.end(), c, static_cast<Component*>(nullptr));
    std::replace(s.constructionQueue.begin(), s.constructionQueue.end(), c, static_cast<Component*>(nullptr));
    ForgetInStepLists(c);
    for (auto& e : s.routines)
        if (e->ownerRaw == c) e->stopped = true, g_routinesDirty = true;
    for (auto& t : s.timers)
        if (t.ownerRaw == c) t.cancelled = true;
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            comps.erase(it);
            break;
        }
}

// Runs the disable and destroy steps of a subtree that goes away now and takes it out of the
// scene. Its memory stays until FreeBuried, so that a scene's worth of objects is dropped from the
// runtime's lists in one pass per list rather than one scan of every list per object.
void BuryObject(GameObject* go) {
    MarkDestroyPending(go);
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (auto* ch : g->transform().children()) stack.push_back(ch->gameObject());
    }
    for (auto* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                Call(c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    for (auto* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_) {
                c->awoken_ = false;
                Call(c, "OnDestroy", [&] { c->OnDestroy(); });
                c->LeaveScene();
            }
        }
    go->transform().DetachFromParent();
    auto& s = S();
    for (auto* g : subtree) g->buried_ = true;
    s.buried += subtree.size();
    // Their routines stop at the next sweep (their owners are marked) and their timers lapse.
    g_routinesDirty = true;
}

// Frees the buried objects after dropping every runtime list's pointers to them.
void FreeBuried() {
    auto& s = S();
    if (s.buried == 0) return;
    auto drop = [](std::vector<Component*>& list) {
        for (auto& c : list)
            if (c && c->gameObject()->buried_) c = nullptr;
    };
    drop(s.dispatch);
    drop(s.pendingDispatch);
    drop(s.pendingStart);
    drop(s.startBatch);
    drop(s.constructionQueue);
    for (auto& list : s.stepLists) drop(list);
    SweepRoutines();
    // Newest first: the registries of renderers, lights and sources look for what leaves from
    // their back, so a scene's worth of them leaves in linear time.
    for (auto it = s.objects.rbegin(); it != s.objects.rend(); ++it)
        if (auto& o = *it; o && o->buried_) {
            o->transform().children_.clear();
            o.reset();
        }
    s.buried = 0;
    s.compactObjects = true;
}

static void DestroyObjectNow(GameObject* go) {
    if (go->buried_) return;
    BuryObject(go);
    FreeBuried();
}

void CompactObjects() {
    auto& s = S();
    if (!s.compactObjects) return;
    s.objects.erase(std::remove(s.objects.begin(), s.objects.end(), nullptr), s.objects.end());
    s.compactObjects = false;
}

}  // namespace internal

// ---- Runtime ---------------------------------------------------------------------------------

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return Runtime::CreateGameObject(std::move(name), parent);
}

GameObject* Runtime::CreateGameObject(std::string name, Transform* parent) {
    auto& s = S();
    auto go = std::make_unique<GameObject>(std::move(name));
    go->seq_ = ++s.seq;
    GameObject* raw = go.get();
    s.objects.push_back(std::move(go));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

void Runtime::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyPending_) return;
    auto& s = S();
    if (delay > 0) {
        s.delayedDestroys.push_back({Ref<GameObject>(go), {}, s.time + delay});
        return;
    }
    MarkDestroyPending(go);
    s.destroyQueue.push_back(go);
}

void Runtime::Destroy(Component* c, float delay) {
    if (!c || c->destroyPending_) return;
    auto& s = S();
    if (delay > 0) {
        s.delayedDestroys.push_back({{}, Ref<Component>(c), s.time + delay});
        return;
    }
    c->destroyPending_ = true;
    c->gameObject()->transform().StructureChanged();
    s.componentDestroyQueue.push_back(c);
}

void Runtime::DestroyImmediate(GameObject* go) {
    if (!go) return;
    Ref<GameObject> r(go);
    DestroyObjectNow(go);
    CompactObjects();
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    go->transform().SetParent(nullptr, true);
    go->persistent_ = true;
}

std::vector<GameObject*> Runtime::AllObjects() {
    std::vector<GameObject*> out;
    auto& s = S();
    out.reserve(s.objects.size());
    for (auto& o : s.objects)
        if (o && !o->destroyPending_ && !o->transform().root()->gameObject()->name.starts_with("__hidden"))
            out.push_back(o.get());
    return out;
}

GameObject* Runtime::Find(std::string_view name) {
    for (auto* go : AllObjects())
        if (go->name == name && go->activeInHierarchy()) return go;
    return nullptr;
}

void Runtime::Guard(const Component* c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportError(c, what, e.what());
    }
}

namespace {
// A contact report's enter, stay and exit callbacks, in ContactPhase order, with their names.
template <class Arg>
struct ContactCallbacks {
    void (Component::*step[3])(Arg);
    const char* name[3];
};

// Sends one report to every active, enabled component of a live, active object.
template <class Arg>
void SendContact(GameObject* go, ContactPhase phase, Arg arg, const ContactCallbacks<Arg>& callbacks) {
    if (!go || go->destroyPending_ || !go->activeInHierarchy()) return;
    const auto k = static_cast<size_t>(phase);
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!c->enableDelivered_ || c->destroyPending_) continue;
        Call(c, callbacks.name[k], [&] { (c->*callbacks.step[k])(arg); });
    }
}

constexpr ContactCallbacks<const Collision&> kCollisionCallbacks{
    {&Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit},
    {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"}};
constexpr ContactCallbacks<physics::Collider&> kTriggerCallbacks{
    {&Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit},
    {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
}  // namespace

void Runtime::SendCollision(GameObject* go, ContactPhase phase, const Collision& col) {
    SendContact<const Collision&>(go, phase, col, kCollisionCallbacks);
}

void Runtime::SendTrigger(GameObject* go, ContactPhase phase, physics::Collider& other) {
    SendContact<physics::Collider&>(go, phase, other, kTriggerCallbacks);
}

size_t Runtime::ObjectCount() {
    return AllObjects().size();
}
size_t Runtime::RoutineCount() {
    size_t n = 0;
    for (auto& e : S().routines)
        if (!e->stopped) ++n;
    return n;
}
size_t Runtime::TimerCount() {
    size_t n = 0;
    for (auto& t : S().timers)
        if (!t.cancelled && t.owner) ++n;
    return n;
}

void Runtime::AddSystem(System* sys) {
    auto& v = S().systems;
    if (std::find(v.begin(), v.end(), sys) != v.end()) return;
    v.push_back(sys);
    std::stable_sort(v.begin(), v.end(), [](System* a, System* b) { return a->Order() < b->Order(); });
}

void Runtime::RemoveSystem(System* sys) {
    auto& v = S().systems;
    v.erase(std::remove(v.begin(), v.end(), sys), v.end());
}

static void MergeDispatch() {
    auto& s = S();
    if (s.pendingDispatch.empty()) return;
    s.stepListsStale = true;
    bool sorted = true;
    for (Component* c : s.pendingDispatch) {
        if (!c) continue;
        if (!s.dispatch.empty() && s.dispatch.back() && DispatchKeyLess(c, s.dispatch.back())) sorted = false;
        s.dispatch.push_back(c);
    }
    s.pendingDispatch.clear();
    if (!sorted) {
        s.dispatch.erase(std::remove(s.dispatch.begin(), s.dispatch.end(), nullptr), s.dispatch.end());
        std::stable_sort(s.dispatch.begin(), s.dispatch.end(), DispatchKeyLess);
    }
}

static void RunStartPhase() {
    auto& s = S();
    for (int pass = 0; pass < 16 && !s.pendingStart.empty(); ++pass) {
        // Kept in the state, so that destroying a component clears its entry here too.
        auto& batch = s.startBatch;
        batch.clear();
        batch.swap(s.pendingStart);
        // In execution order, creation order among equals, entries cleared by a destroy last. Each
        // order is read once, so a big scene's sort stays in one flat array.
        static std::vector<std::pair<int64_t, Component*>> keyed;
        keyed.clear();
        for (Component* c : batch)
            keyed.push_back({c ? c->ExecutionOrder() : std::numeric_limits<int64_t>::max(), c});
        auto byOrder = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(keyed.begin(), keyed.end(), byOrder)) {
            std::stable_sort(keyed.begin(), keyed.end(), byOrder);
            for (size_t i = 0; i < keyed.size(); ++i) batch[i] = keyed[i].second;
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (!c) continue;
            if (c->destroyPending_ || c->started_) {
                c->queuedForStart_ = false;
                continue;
            }
            if (!c->enableDelivered_) {
                // Deactivated before its start: it starts when it is enabled again.
                c->queuedForStart_ = false;
                continue;
            }
            c->started_ = true;
            c->queuedForStart_ = false;
            // A start step that destroys objects at once clears their entries in this batch.
            Call(c, "Start", [&] { c->Start(); });
        }
    }
    s.startBatch.clear();
}

enum class Step { Fixed, Update, Late };

// Drops a component from the step lists (it is being freed).
static void ForgetInStepLists(Component* c) {
    for (auto& list : S().stepLists)
        std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
}

static void RunStep(Step step) {
    MergeDispatch();
    auto& s = S();
    const int k = static_cast<int>(step);
    const uint8_t bit = step == Step::Fixed    ? Component::kNoFixedUpdate
                        : step == Step::Update ? Component::kNoUpdate
                                               : Component::kNoLateUpdate;
    if (s.stepListsStale) {
        s.stepListsStale = false;
        for (int i = 0; i < 3; ++i) s.stepLists[i].clear();
        constexpr uint8_t kNone = Component::kNoFixedUpdate | Component::kNoUpdate | Component::kNoLateUpdate;
        for (Component* c : s.dispatch) {
            if (!c) continue;
            if (c->noStep_ != kNone && !s.noStepByType.empty())
                if (auto it = s.noStepByType.find(&typeid(*c)); it != s.noStepByType.end())
                    c->noStep_ |= it->second;
            if (!(c->noStep_ & Component::kNoFixedUpdate)) s.stepLists[0].push_back(c);
            if (!(c->noStep_ & Component::kNoUpdate)) s.stepLists[1].push_back(c);
            if (!(c->noStep_ & Component::kNoLateUpdate)) s.stepLists[2].push_back(c);
        }
    }
    auto& list = s.stepLists[k];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Components live all over the heap: ask for the ones a few calls ahead early.
        if (i + 4 < n) __builtin_prefetch(list[i + 4]);
        if (!c || !c->started_ || !c->enableDelivered_ || c->destroyPending_) continue;
        try {
            switch (step) {
                case Step::Fixed:
                    c->FixedUpdate();
                    break;
                case Step::Update:
                    c->Update();
                    break;
                case Step::Late:
                    c->LateUpdate();
                    break;
            }
        } catch (const std::exception& e) {
            ReportError(c,
                        step == Step::Fixed    ? "FixedUpdate"
                        : step == Step::Update ? "Update"
                                               : "LateUpdate",
                        e.what());
        }
        // A type without this step said so: leave it and its kind out from the next rebuild on.
        if (c == list[i] && (c->noStep_ & bit)) {
            s.stepListsStale = true;
            s.noStepByType[&typeid(*c)] |= bit;
        }
    }
}

static void RunTimers() {
    auto& s = S();
    size_t n = s.timers.size();
    for (size_t i = 0; i < n && i < s.timers.size(); ++i) {
        // Copy: a fired method may add timers and move the vector.
        if (s.timers[i].cancelled) continue;
        Component* c = s.timers[i].owner.Get();
        if (!c || c->destroyPending_) {
            s.timers[i].cancelled = true;
            continue;
        }
        int guard = 0;
        while (!s.timers[i].cancelled && s.time >= s.timers[i].due && guard++ < 64) {
            std::string method = s.timers[i].method;
            float rate = s.timers[i].rate;
            if (rate > 0)
                s.timers[i].due += rate;
            else
                s.timers[i].cancelled = true;
            c->CallMethod(method);
            if (!s.timers[i].owner) break;
            if (rate <= 0) break;
        }
    }
    s.timers.erase(
        std::remove_if(s.timers.begin(), s.timers.end(), [](const TimerEntry& t) { return t.cancelled; }),
        s.timers.end());
}

static void RunDestroys() {
    auto& s = S();
    // Delayed destroys that are due join the queue.
    for (auto& d : s.delayedDestroys) {
        if (s.time < d.due) continue;
        if (auto* go = d.go.Get()) {
            if (!go->destroyPending_) {
                MarkDestroyPending(go);
                s.destroyQueue.push_back(go);
            }
        } else if (auto* c = d.component.Get()) {
            if (!c->destroyPending_) {
                c->destroyPending_ = true;
                c->gameObject()->transform().StructureChanged();
                s.componentDestroyQueue.push_back(c);
            }
        }
        d.due = -1;
    }
    std::erase_if(s.delayedDestroys,
                  [&](const DelayedDestroy& d) { return d.due < 0 || (!d.go && !d.component); });
    for (int pass = 0; pass < 8 && (!s.destroyQueue.empty() || !s.componentDestroyQueue.empty()); ++pass) {
        std::vector<Component*> comps;
        comps.swap(s.componentDestroyQueue);
        std::vector<Ref<Component>> compRefs(comps.begin(), comps.end());
        for (auto& r : compRefs)
            if (auto* c = r.Get()) DestroyComponentNow(c);
        std::vector<GameObject*> objs;
        objs.swap(s.destroyQueue);
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (auto* go = r.Get(); go && !go->buried_) BuryObject(go);
        FreeBuried();
    }
    CompactObjects();
    s.dispatch.erase(std::remove(s.dispatch.begin(), s.dispatch.end(), nullptr), s.dispatch.end());
}

namespace {
using ProfileClock = std::chrono::steady_clock;
// Adds the time since `mark` to `slot` and moves the mark on (profiled frames only).
void Lap(ProfileClock::time_point& mark, double& slot) {
    const auto now = ProfileClock::now();
    slot += std::chrono::duration<double>(now - mark).count();
    mark = now;
}
}  // namespace

void Runtime::Frame(double realDt) {
    auto& s = S();
    if (!(realDt >= 0)) realDt = 0;
    s.realtime += realDt;
    s.unscaledTime += realDt;
    s.udt = static_cast<float>(realDt);
    s.dt = static_cast<float>(std::min(realDt, static_cast<double>(Time::maximumDeltaTime))) * s.timeScale;
    s.time += s.dt;
    ++s.frame;

    FrameProfile* prof = profile;
    ProfileClock::time_point mark;
    if (prof) mark = ProfileClock::now(), ++prof->frames;

    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->BeforeFrame();
    if (prof) Lap(mark, prof->beforeFrame);
    SceneManager::ProcessPending();
    RunStartPhase();
    if (prof) Lap(mark, prof->sceneAndStart);

    // Fixed steps catch the physics clock up with scaled time.
    int steps = 0;
    while (s.fixedDt > 0 && s.fixedTime + s.fixedDt <= s.time + 1e-9 && steps < 64) {
        s.fixedTime += s.fixedDt;
        ++steps;
        s.inFixed = true;
        RunStep(Step::Fixed);
        if (prof) Lap(mark, prof->fixedUpdate);
        for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->FixedStep(s.fixedDt);
        if (prof) Lap(mark, prof->fixedSystems);
        RunRoutines(true);
        if (prof) Lap(mark, prof->fixedUpdate);
        s.inFixed = false;
    }
    if (steps == 64) s.fixedTime = s.time;

    RunStartPhase();
    if (prof) Lap(mark, prof->sceneAndStart);
    RunStep(Step::Update);
    RunTimers();
    RunRoutines(false);
    RunStep(Step::Late);
    if (prof) Lap(mark, prof->update);
    for (size_t i = 0; i < s.systems.size(); ++i) {
        s.systems[i]->Render();
        if (prof) Lap(mark, prof->renderByOrder[s.systems[i]->Order()]);
    }
    RunDestroys();
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->EndFrame();
    if (prof) Lap(mark, prof->destroys);
}

void Runtime::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void Runtime::RunSeconds(double seconds, double dt) {
    int n = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    RunFrames(n, dt);
}

void internal::DestroyAllObjects(bool includePersistent) {
    auto& s = S();
    std::vector<Ref<GameObject>> roots;
    for (auto& o : s.objects)
        if (o && !o->transform().parent() && (includePersistent || !o->persistent_))
            roots.emplace_back(o.get());
    for (auto& r : roots)
        if (auto* go = r.Get(); go && !go->buried_) BuryObject(go);
    FreeBuried();
    CompactObjects();
    s.dispatch.erase(std::remove(s.dispatch.begin(), s.dispatch.end(), nullptr), s.dispatch.end());
}

void Runtime::Reset() {
    auto& s = S();
    DestroyAllObjects(true);
    for (auto& e : s.routines) {
        e->stopped = true, g_routinesDirty = true;
        DestroyRoutineFrames(e.get());
    }
    s.routines.clear();
    s.timers.clear();
    s.delayedDestroys.clear();
    s.destroyQueue.clear();
    s.componentDestroyQueue.clear();
    s.pendingStart.clear();
    s.startBatch.clear();
    s.pendingDispatch.clear();
    s.dispatch.clear();
    for (auto& list : s.stepLists) list.clear();
    s.stepListsStale = true;
    s.constructionQueue.clear();
    s.pendingLoads.clear();
    s.time = s.unscaledTime = s.realtime = s.fixedTime = s.levelLoadTime = 0;
    s.dt = s.udt = 0;
    s.timeScale = 1;
    s.fixedDt = 0.02f;
    s.frame = 0;
    s.activeScene = -1;
}

}  // namespace engine

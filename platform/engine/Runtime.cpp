#include "platform/engine/Runtime.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scenes.hpp"
#include "platform/engine/Time.hpp"

namespace engine {
namespace {

struct RoutineEntry {
    uint64_t id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    std::vector<Coroutine::Handle> stack;
    bool stopped = false;
    bool running = false;
    bool persistentOwner = false;
};

struct TimerEntry {
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    std::string method;
    double due = 0;
    float rate = -1;
    bool cancelled = false;
};

struct DelayedDestroy {
    Ref<GameObject> go;
    Ref<Component> component;
    double due = 0;
};

struct PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
};

struct State {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> dispatch;
    std::vector<Component*> pendingDispatch;
    // The components of `dispatch` that have each step (fixed, update, late), rebuilt when stale.
    std::vector<Component*> stepLists[3];
    bool stepListsStale = true;
    std::vector<Component*> pendingStart;
    std::vector<Component*> startBatch;  // the start steps being run
    std::vector<Component*> constructionQueue;
    int constructionDepth = 0;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    uint64_t nextRoutineId = 1;
    std::vector<TimerEntry> timers;
    std::vector<System*> systems;
    uint64_t seq = 0;
    bool compactObjects = false;
    size_t buried = 0;  // objects waiting for FreeBuried

    // Clocks.
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, levelLoadTime = 0;
    float dt = 0, udt = 0, fixedDt = 0.02f, timeScale = 1;
    int64_t frame = 0;
    bool inFixed = false;

    // Scenes.
    std::map<int, SceneInfo> scenes;
    int activeScene = -1;
    int loadCount = 0;
    std::vector<PendingLoad> pendingLoads;
};

bool g_routinesDirty = false;  // some routine stopped since the last sweep

State& S() {
    static State s;
    return s;
}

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

template <class F>
inline void Call(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportError(c, what, e.what());
    }
}

bool DispatchKeyLess(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->seq_ < b->seq_;
}

}  // namespace

// ---- Component -------------------------------------------------------------------------------

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}

bool Component::isActiveAndEnabled() const {
    return enableDelivered_ && !destroyPending_;
}

// Runs the creation and enable steps of a component whose object is active.
static void Activate(Component* c);

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (destroyPending_) return;
    if (!e) {
        if (enableDelivered_) {
            enableDelivered_ = false;
            Call(this, "OnDisable", [&] { OnDisable(); });
        }
    } else if (awoken_ && gameObject_->activeInHierarchy()) {
        Activate(this);
    }
}

Routine Component::StartCoroutine(Coroutine routine) {
    auto& s = S();
    if (!routine.Valid()) return {};
    if (destroyPending_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name +
                   "' is inactive");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = s.nextRoutineId++;
    entry->owner = Ref<Component>(this);
    entry->ownerRaw = this;
    entry->persistentOwner = gameObject_->IsPersistent();
    entry->stack.push_back(routine.Release());
    RoutineEntry* e = entry.get();
    s.routines.push_back(std::move(entry));
    Routine handle{e->id};
    extern void ResumeRoutine(RoutineEntry*);
    ResumeRoutine(e);
    return handle;
}

void Component::StopCoroutine(Routine r) {
    for (auto& e : S().routines)
        if (e->id == r.id && e->ownerRaw == this) e->stopped = true, g_routinesDirty = true;
}

void Component::StopAllCoroutines() {
    for (auto& e : S().routines)
        if (e->ownerRaw == this) e->stopped = true, g_routinesDirty = true;
}

void Component::Invoke(std::string_view method, float delay) {
    InvokeRepeating(method, delay, -1);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    const MessageTable* t = Messages();
    if (!t || !t->Find(method)) {
        Log::Error("Trying to Invoke method: " + TypeName(this) + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    auto& s = S();
    s.timers.push_back(
        {Ref<Component>(this), this, std::string(method), s.time + std::max(0.0f, delay), rate, false});
}

void Component::CancelInvoke() {
    for (auto& t : S().timers)
        if (t.ownerRaw == this) t.cancelled = true;
}

void Component::CancelInvoke(std::string_view method) {
    for (auto& t : S().timers)
        if (t.ownerRaw == this && t.method == method) t.cancelled = true;
}

bool Component::IsInvoking() const {
    for (auto& t : S().timers)
        if (t.ownerRaw == this && !t.cancelled && t.owner) return true;
    return false;
}

bool Component::IsInvoking(std::string_view method) const {
    for (auto& t : S().timers)
        if (t.ownerRaw == this && !t.cancelled && t.owner && t.method == method) return true;
    return false;
}

bool Component::CallMethod(std::string_view method, const std::any& arg) {
    const MessageTable* t = Messages();
    const MessageFn* fn = t ? t->Find(method) : nullptr;
    if (!fn) return false;
    Call(this, std::string(method).c_str(), [&] { (*fn)(*this, arg); });
    return true;
}

// ---- Routines --------------------------------------------------------------------------------

Coroutine::Awaiter Coroutine::promise_type::await_transform(NextFrame) {
    wait = {WaitKind::NextFrame, 0, S().frame, nullptr};
    return {};
}
Coroutine::Awaiter Coroutine::promise_type::await_transform(WaitForSeconds w) {
    wait = {WaitKind::Seconds, S().time + w.seconds, S().frame, nullptr};
    return {};
}
Coroutine::Awaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {WaitKind::Realtime, S().realtime + w.seconds, S().frame, nullptr};
    return {};
}
Coroutine::Awaiter Coroutine::promise_type::await_transform(WaitForFixedUpdate) {
    wait = {WaitKind::FixedUpdate, 0, S().frame, nullptr};
    return {};
}
Coroutine::Awaiter Coroutine::promise_type::await_transform(WaitUntil w) {
    wait = {WaitKind::Condition, 0, S().frame, std::move(w.condition)};
    return {};
}
Coroutine::Awaiter Coroutine::promise_type::await_transform(WaitWhile w) {
    auto c = std::move(w.condition);
    wait = {WaitKind::Condition, 0, S().frame, [c] { return !c(); }};
    return {};
}
Coroutine::Awaiter Coroutine::promise_type::await_transform(Coroutine&& nested) {
    wait = {WaitKind::None, 0, S().frame, nullptr};
    child = nested.Release();
    return {};
}

static void DestroyRoutineFrames(RoutineEntry* e) {
    while (!e->stack.empty()) {
        e->stack.back().destroy();
        e->stack.pop_back();
    }
}

void ResumeRoutine(RoutineEntry* e) {
    e->running = true;
    while (!e->stack.empty()) {
        auto h = e->stack.back();
        h.promise().wait = {};
        h.resume();
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                ReportError(e->ownerRaw, "routine", ex.what());
            } catch (...) {
                ReportError(e->ownerRaw, "routine", "unknown error");
            }
            e->stopped = true, g_routinesDirty = true;
            break;
        }
        if (e->stopped) break;
        if (h.done()) {
            h.destroy();
            e->stack.pop_back();
            continue;  // the parent goes on at once
        }
        if (auto child = h.promise().child) {
            h.promise().child = {};
            e->stack.push_back(child);
            continue;
        }
        if (h.promise().wait.kind == WaitKind::None) h.promise().wait.kind = WaitKind::NextFrame;
        break;
    }
    e->running = false;
    if (e->stack.empty()) e->stopped = true, g_routinesDirty = true;
}

static bool RoutineOwnerGone(RoutineEntry* e) {
    Component* c = e->owner.Get();
    return !c || c->destroyPending_ || !c->gameObject()->activeInHierarchy();
}

static void SweepRoutines() {
    if (!g_routinesDirty) return;
    g_routinesDirty = false;
    auto& rs = S().routines;
    for (auto& e : rs)
        if (!e->running && (e->stopped || RoutineOwnerGone(e.get()))) {
            e->stopped = true, g_routinesDirty = true;
            DestroyRoutineFrames(e.get());
        }
    rs.erase(std::remove_if(rs.begin(), rs.end(), [](auto& e) { return e->stopped && !e->running; }),
             rs.end());
}

static void RunRoutines(bool fixedPhase) {
    auto& s = S();
    size_t n = s.routines.size();
    for (size_t i = 0; i < n && i < s.routines.size(); ++i) {
        RoutineEntry* e = s.routines[i].get();
        if (e->stopped || e->running || e->stack.empty()) continue;
        if (RoutineOwnerGone(e)) {
            e->stopped = true, g_routinesDirty = true;
            continue;
        }
        const WaitState& w = e->stack.back().promise().wait;
        bool ready = false;
        if (fixedPhase) {
            ready = w.kind == WaitKind::FixedUpdate;
        } else {
            switch (w.kind) {
                case WaitKind::NextFrame:
                case WaitKind::None:
                    ready = s.frame > w.frame;
                    break;
                case WaitKind::Seconds:
                    ready = s.frame > w.frame && s.time >= w.until;
                    break;
                case WaitKind::Realtime:
                    ready = s.frame > w.frame && s.realtime >= w.until;
                    break;
                case WaitKind::Condition: {
                    if (s.frame > w.frame) {
                        try {
                            ready = w.condition && w.condition();
                        } catch (const std::exception& ex) {
                            ReportError(e->ownerRaw, "routine condition", ex.what());
                            e->stopped = true, g_routinesDirty = true;
                        }
                    }
                    break;
                }
                case WaitKind::FixedUpdate:
                    break;
            }
        }
        if (ready && !e->stopped) ResumeRoutine(e);
    }
    SweepRoutines();
}

// ---- Activation and destruction ---------------------------------------------------------------

static void QueueStart(Component* c) {
    if (c->started_ || c->queuedForStart_) return;
    c->queuedForStart_ = true;
    S().pendingStart.push_back(c);
}

static void Activate(Component* c) {
    if (c->destroyPending_) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Call(c, "Awake", [&] { c->Awake(); });
    }
    if (c->destroyPending_ || !go->activeInHierarchy()) return;
    if (c->enabled_ && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        Call(c, "OnEnable", [&] { c->OnEnable(); });
        QueueStart(c);
    }
}

static void CollectActiveSubtree(GameObject* go, std::vector<GameObject*>& out) {
    if (!go->activeSelf() || go->destroyPending()) return;
    out.push_back(go);
    for (auto* ch : go->transform().children()) CollectActiveSubtree(ch->gameObject(), out);
}

static void MarkDestroyPending(GameObject* go) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    for (auto& c : go->components_) c->destroyPending_ = true;
    for (auto* ch : go->transform().children()) MarkDestroyPending(ch->gameObject());
}

static void ForgetInStepLists(Component* c);

static void DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    c->destroyPending_ = true;
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        Call(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) Call(c, "OnDestroy", [&] { c->OnDestroy(); });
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
static void BuryObject(GameObject* go) {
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
static void FreeBuried() {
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

static void CompactObjects() {
    auto& s = S();
    if (!s.compactObjects) return;
    s.objects.erase(std::remove(s.objects.begin(), s.objects.end(), nullptr), s.objects.end());
    s.compactObjects = false;
}

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

bool GameObject::IsPersistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    auto& s = S();
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->seq_ = ++s.seq;
    raw->order_ = raw->ExecutionOrder();
    raw->destroyPending_ = destroyPending_;
    components_.push_back(std::move(c));
    s.pendingDispatch.push_back(raw);
    if (s.constructionDepth > 0)
        s.constructionQueue.push_back(raw);
    else
        Activate(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyPending_) return;
    auto& s = S();
    if (active) {
        activeSelf_ = true;
        if (!activeInHierarchy()) return;
        std::vector<GameObject*> woke;
        CollectActiveSubtree(this, woke);
        for (auto* g : woke)
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (s.constructionDepth > 0)
                    s.constructionQueue.push_back(c);
                else
                    Activate(c);
            }
    } else {
        bool was = activeInHierarchy();
        std::vector<GameObject*> sleeping;
        if (was) CollectActiveSubtree(this, sleeping);
        activeSelf_ = false;
        for (auto* g : sleeping)
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                for (auto& e : s.routines)
                    if (e->ownerRaw == c) e->stopped = true, g_routinesDirty = true;
                if (c->enableDelivered_) {
                    c->enableDelivered_ = false;
                    Call(c, "OnDisable", [&] { c->OnDisable(); });
                }
            }
    }
}

bool GameObject::Broadcast(std::string_view method, const std::any& arg) {
    bool any = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyPending_ && c->CallMethod(method, arg)) any = true;
    }
    return any;
}

void GameObject::SendMessage(std::string_view method, const std::any& arg, bool requireReceiver) {
    bool any = Broadcast(method, arg);
    if (!any && requireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver on '" + name + "'!");
}

void GameObject::BroadcastMessage(std::string_view method, const std::any& arg, bool requireReceiver) {
    std::vector<GameObject*> targets;
    CollectActiveSubtree(this, targets);
    if (!activeInHierarchy()) targets.insert(targets.begin(), this);
    bool any = false;
    std::vector<Ref<GameObject>> refs(targets.begin(), targets.end());
    for (auto& r : refs)
        if (r && r->Broadcast(method, arg)) any = true;
    if (!any && requireReceiver)
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver on '" + name + "'!");
}

// ---- Construction scope ----------------------------------------------------------------------

ConstructionScope::ConstructionScope() {
    ++S().constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    auto& s = S();
    if (--s.constructionDepth > 0) return;
    // New components queued while flushing are handled in the same pass.
    for (size_t i = 0; i < s.constructionQueue.size(); ++i) {
        Component* c = s.constructionQueue[i];
        if (c) Activate(c);
    }
    s.constructionQueue.clear();
}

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

void Runtime::SendCollision(GameObject* go, ContactPhase phase, const Collision& col) {
    if (!go || go->destroyPending_ || !go->activeInHierarchy()) return;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!c->enableDelivered_ || c->destroyPending_) continue;
        switch (phase) {
            case ContactPhase::Enter:
                Call(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(col); });
                break;
            case ContactPhase::Stay:
                Call(c, "OnCollisionStay", [&] { c->OnCollisionStay(col); });
                break;
            case ContactPhase::Exit:
                Call(c, "OnCollisionExit", [&] { c->OnCollisionExit(col); });
                break;
        }
    }
}

void Runtime::SendTrigger(GameObject* go, ContactPhase phase, physics::Collider& other) {
    if (!go || go->destroyPending_ || !go->activeInHierarchy()) return;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!c->enableDelivered_ || c->destroyPending_) continue;
        switch (phase) {
            case ContactPhase::Enter:
                Call(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                break;
            case ContactPhase::Stay:
                Call(c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
                break;
            case ContactPhase::Exit:
                Call(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                break;
        }
    }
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
        std::stable_sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
            if (!a || !b) return a != nullptr && b == nullptr;
            return a->ExecutionOrder() < b->ExecutionOrder();
        });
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
        for (Component* c : s.dispatch) {
            if (!c) continue;
            if (!(c->noStep_ & Component::kNoFixedUpdate)) s.stepLists[0].push_back(c);
            if (!(c->noStep_ & Component::kNoUpdate)) s.stepLists[1].push_back(c);
            if (!(c->noStep_ & Component::kNoLateUpdate)) s.stepLists[2].push_back(c);
        }
    }
    auto& list = s.stepLists[k];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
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
        // A type without this step said so: leave it out from the next rebuild on.
        if (c == list[i] && (c->noStep_ & bit)) s.stepListsStale = true;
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

static void DestroyAllObjects(bool includePersistent) {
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

// ---- Time ------------------------------------------------------------------------------------

float Time::deltaTime() {
    return S().inFixed ? S().fixedDt : S().dt;
}
float Time::unscaledDeltaTime() {
    return S().udt;
}
float Time::time() {
    return static_cast<float>(S().inFixed ? S().fixedTime : S().time);
}
double Time::timeAsDouble() {
    return S().inFixed ? S().fixedTime : S().time;
}
float Time::unscaledTime() {
    return static_cast<float>(S().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(S().realtime);
}
double Time::realtimeSinceStartupAsDouble() {
    return S().realtime;
}
float Time::fixedDeltaTime() {
    return S().fixedDt;
}
void Time::SetFixedDeltaTime(float dt) {
    if (dt > 0) S().fixedDt = dt;
}
float Time::fixedTime() {
    return static_cast<float>(S().fixedTime);
}
float Time::timeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float v) {
    if (!(v >= 0)) v = 0;  // negative and NaN stop time rather than run it backwards
    S().timeScale = std::min(v, 100.0f);
}
float Time::timeSinceLevelLoad() {
    return static_cast<float>(Time::timeAsDouble() - S().levelLoadTime);
}
int64_t Time::frameCount() {
    return S().frame;
}
bool Time::inFixedTimeStep() {
    return S().inFixed;
}

// ---- Scenes ----------------------------------------------------------------------------------

void SceneManager::Register(int buildIndex, std::string name, std::function<void()> builder) {
    S().scenes[buildIndex] = SceneInfo{buildIndex, std::move(name), std::move(builder)};
}

void SceneManager::ClearRegistry() {
    S().scenes.clear();
}

const SceneInfo* SceneManager::Find(int buildIndex) {
    auto it = S().scenes.find(buildIndex);
    return it == S().scenes.end() ? nullptr : &it->second;
}

const SceneInfo* SceneManager::Find(std::string_view name) {
    for (auto& [i, info] : S().scenes)
        if (info.name == name) return &info;
    return nullptr;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& [i, info] : S().scenes) out.push_back(info.name);
    return out;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().scenes.size());
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!Find(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    S().pendingLoads.push_back({buildIndex, nullptr});
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    const SceneInfo* info = Find(name);
    if (!info) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return false;
    }
    return LoadScene(info->buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!Find(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->target_ = buildIndex;
    S().pendingLoads.push_back({buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const SceneInfo* info = Find(name);
    if (!info) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return nullptr;
    }
    return LoadSceneAsync(info->buildIndex);
}

int SceneManager::activeBuildIndex() {
    return S().activeScene;
}
std::string SceneManager::activeName() {
    const SceneInfo* info = Find(S().activeScene);
    return info ? info->name : std::string();
}
int SceneManager::loadCount() {
    return S().loadCount;
}

static void DoLoad(int buildIndex) {
    auto& s = S();
    const SceneInfo* info = SceneManager::Find(buildIndex);
    if (!info) return;
    auto build = info->build;  // the registry may change while building
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->SceneUnloading();
    DestroyAllObjects(false);
    SweepRoutines();
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->SceneUnloaded();
    s.activeScene = buildIndex;
    ++s.loadCount;
    s.levelLoadTime = s.time;
    {
        ConstructionScope scope;
        if (build) build();
    }
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->SceneLoaded();
}

void SceneManager::ProcessPending() {
    auto& s = S();
    if (s.pendingLoads.empty()) return;
    // A synchronous load wins over everything queued before it.
    for (size_t i = s.pendingLoads.size(); i-- > 0;) {
        if (!s.pendingLoads[i].op) {
            int target = s.pendingLoads[i].buildIndex;
            s.pendingLoads.erase(s.pendingLoads.begin(), s.pendingLoads.begin() + static_cast<long>(i) + 1);
            DoLoad(target);
            return;
        }
    }
    // Asynchronous loads advance one at a time, in request order.
    auto& front = s.pendingLoads.front();
    auto op = front.op;
    op->progress_ = std::min(0.9f, op->progress_ + 0.9f / kAsyncFrames);
    if (op->progress_ >= 0.9f - 1e-6f && op->allowSceneActivation) {
        int target = front.buildIndex;
        s.pendingLoads.erase(s.pendingLoads.begin());
        DoLoad(target);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

}  // namespace engine

// The lifecycle: creating objects, delivering the creation and enable steps, and destroying
// objects and components, at once or deferred to the frame's end.
#include <algorithm>

#include "platform/engine/Runtime.hpp"
#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

namespace internal {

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
    auto& s = S();
    // The lists are kept for their storage; a callback below that buries another subtree at once
    // finds them taken and makes its own.
    std::vector<GameObject*> subtree = std::move(s.burySubtree);
    std::vector<GameObject*> stack = std::move(s.buryStack);
    subtree.clear();
    stack.assign(1, go);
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
    for (auto* g : subtree) {
        if (g->buried_) continue;
        g->buried_ = true;
        for (auto& c : g->components_) c->buried_ = true;
        ++s.buried;
    }
    // Their routines stop at the next sweep (their owners are marked) and their timers lapse.
    g_routinesDirty = true;
    s.burySubtree = std::move(subtree);
    s.buryStack = std::move(stack);
}

// Frees the buried objects after dropping every runtime list's pointers to them.
void FreeBuried() {
    auto& s = S();
    if (s.buried == 0) return;
    // When every object goes (a scene unloads and nothing stays), so does every entry: the lists
    // are cleared without a look at what each entry stands for.
    const bool all = s.buried == s.objects.size() - s.freed;
    auto drop = [all](std::vector<Component*>& list) {
        if (all)
            std::fill(list.begin(), list.end(), nullptr);
        else
            for (auto& c : list)
                if (c && c->buried_) c = nullptr;
    };
    drop(s.dispatch);
    drop(s.pendingDispatch);
    drop(s.pendingStart);
    drop(s.startBatch);
    drop(s.constructionQueue);
    for (auto& list : s.stepLists) drop(list);
    if (all) s.stepListsStale = true;  // nothing but empty entries left in them
    SweepRoutines();
    // Newest first: the registries of renderers, lights and sources look for what leaves from
    // their back, so a scene's worth of them leaves in linear time.
    for (auto it = s.objects.rbegin(); it != s.objects.rend(); ++it)
        if (auto& o = *it; o && o->buried_) {
            o->transform().children_.clear();
            o.reset();
            ++s.freed;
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
    if (!s.compactObjects || s.unloading > 0) return;
    s.objects.erase(std::remove(s.objects.begin(), s.objects.end(), nullptr), s.objects.end());
    s.compactObjects = false;
    s.freed = 0;
}

void RunDestroys() {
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

void DestroyAllObjects(bool includePersistent) {
    auto& s = S();
    // One walk over the objects there are now, by their places in `objects`: those stay put until
    // the walk is done, and an object that a callback on the way destroys at once leaves its place
    // empty. Whether an object is a root that goes is read when the walk reaches it, so that each
    // object is brought in once, and what the callbacks before it did counts (a child they set
    // loose goes too, an object they keep across scenes stays).
    struct Walk {
        Walk() { ++S().unloading; }
        ~Walk() { --S().unloading; }
    };
    {
        Walk walk;
        for (size_t i = 0, n = s.objects.size(); i < n; ++i)
            if (auto* go = s.objects[i].get();
                go && !go->buried_ && !go->transform().parent() && (includePersistent || !go->persistent_))
                BuryObject(go);
    }
    FreeBuried();
    CompactObjects();
    s.dispatch.erase(std::remove(s.dispatch.begin(), s.dispatch.end(), nullptr), s.dispatch.end());
}

}  // namespace internal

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

}  // namespace engine

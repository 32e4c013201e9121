/*
 * Holds an object's components and carries activation and messages down its hierarchy. Attach and
 * SetActive either activate components at once or, inside a ConstructionScope, queue them until
 * the outermost scope ends. Callbacks may change the scene while it is being walked, so subtrees
 * are collected into a list first and components are visited by index.
 */
#include "platform/engine/GameObject.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

// Lists parents before children and leaves out the whole branch below an inactive or dying object.
// Ancestors of the starting object are not looked at.
static void CollectActiveSubtree(GameObject* go, std::vector<GameObject*>& out) {
    if (!go->activeSelf() || go->destroyPending()) return;
    out.push_back(go);
    for (auto* ch : go->transform().children()) CollectActiveSubtree(ch->gameObject(), out);
}

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

// The components go first, while the transform they sit on is still whole.
GameObject::~GameObject() {
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

bool GameObject::IsPersistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    // The root's flag decides for the whole tree; one set on a child has no effect while it has a
    // parent.
    return t->gameObject()->persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    auto& s = S();
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Grows with each attachment, so it records creation order among components of equal order_.
    raw->seq_ = ++s.seq;
    // Read once here; a later change in what ExecutionOrder returns does not reach order_.
    raw->order_ = raw->ExecutionOrder();
    raw->destroyPending_ = destroyPending_;
    raw->buried_ = buried_;
    components_.push_back(std::move(c));
    transform_.StructureChanged();
    s.pendingDispatch.push_back(raw);
    // Waiting for the scope's end means that components attached later in it are already in place
    // when the first is activated.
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
        // Under an inactive ancestor just the flag changes; the components are reached when that
        // ancestor is activated.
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
        // Must come before the flag is cleared, since the walk stops at an inactive object and
        // would return nothing.
        if (was) CollectActiveSubtree(this, sleeping);
        activeSelf_ = false;
        for (auto* g : sleeping)
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                // Routines stop for each component here, including those that get no OnDisable;
                // timers are left alone.
                for (auto& e : s.routines)
                    if (e->ownerRaw == c) e->stopped = true, g_routinesDirty = true;
                if (c->enableDelivered_) {
                    // Cleared first, so that disabling the component again from within OnDisable
                    // does not repeat the call.
                    c->enableDelivered_ = false;
                    Call(c, "OnDisable", [&] { c->OnDisable(); });
                }
            }
    }
}

// Does not stop at the first receiver: each component not pending destruction is tried, including
// ones attached by a handler during the loop.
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
    // Handlers may destroy objects further down the list; a Ref to one that is gone tests false
    // and is passed over.
    std::vector<Ref<GameObject>> refs(targets.begin(), targets.end());
    for (auto& r : refs)
        if (r && r->Broadcast(method, arg)) any = true;
    if (!any && requireReceiver)
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver on '" + name + "'!");
}

}  // namespace engine

// The start and step callbacks in execution order, and the contact reports of the physics step.
#include <algorithm>
#include <limits>

#include "platform/engine/Runtime.hpp"
#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

namespace {

bool DispatchKeyLess(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->seq_ < b->seq_;
}

void MergeDispatch() {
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

}  // namespace

namespace internal {

void RunStartPhase() {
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

void ForgetInStepLists(Component* c) {
    for (auto& list : S().stepLists)
        std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
}

}  // namespace internal

namespace {

// Runs one step over its list. Each step has a copy of its own, so the callback it makes and the
// bit it checks are known when it is compiled.
template <Step step>
void RunStepOf() {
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

}  // namespace

namespace internal {

void RunStep(Step step) {
    switch (step) {
        case Step::Fixed:
            RunStepOf<Step::Fixed>();
            break;
        case Step::Update:
            RunStepOf<Step::Update>();
            break;
        case Step::Late:
            RunStepOf<Step::Late>();
            break;
    }
}

}  // namespace internal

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

}  // namespace engine

/*
 * Switches a component on and off and gives it routines and timers that call methods by name.
 * Routines and timers sit in the shared runtime state as entries tagged with their component;
 * stopping or cancelling one sets a flag on it and leaves the entry in its list. Calls by name go
 * through the component's message table, which is also checked before a timer is stored.
 */
#include "platform/engine/Component.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

const std::string& Component::name() const {
    return gameObject_->name;
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (destroyPending_) return;
    if (!e) {
        if (enableDelivered_) {
            // Cleared before the call, so a SetActive(false) made inside OnDisable does not
            // deliver it a second time.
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
    // The entry is on the heap, so this pointer holds even if the routine starts others and the
    // list grows.
    RoutineEntry* e = entry.get();
    s.routines.push_back(std::move(entry));
    Routine handle{e->id};
    ResumeRoutine(e);
    return handle;
}

// Marks the entry and leaves its frames to SweepRoutines: a routine may stop itself, and a running
// frame must not be destroyed.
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
    // A negative delay counts as zero: at time 10, -2 gives 10 and 1.5 gives 11.5.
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
    // The owner check skips timers of a freed component whose address this one may now have.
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
    // The copy supplies the terminating zero that a string_view need not have.
    Call(this, std::string(method).c_str(), [&] { (*fn)(*this, arg); });
    return true;
}

}  // namespace engine

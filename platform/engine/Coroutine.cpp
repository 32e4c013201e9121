/*
 * Suspends routines at their waits and resumes them when those are over. Each co_await stores a
 * WaitState in the promise, and ResumeRoutine looks at it once the frame has suspended. An entry's
 * stack holds a routine and the nested ones it awaits, innermost last, and owns their frames.
 * RunRoutines tests the innermost wait of each entry, resumes those that are ready and ends with
 * SweepRoutines, which frees what has stopped. Code that marks an entry stopped must also set
 * g_routinesDirty, or the sweep returns at once.
 */
#include "platform/engine/Coroutine.hpp"

#include <algorithm>
#include <exception>

#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

Coroutine::Awaiter Coroutine::promise_type::await_transform(NextFrame) {
    wait = {WaitKind::NextFrame, 0, S().frame, nullptr};
    return {};
}
Coroutine::Awaiter Coroutine::promise_type::await_transform(WaitForSeconds w) {
    // At time 12 a wait of 0.5 ends at 12.5. The frame is kept too, so even a wait of 0 lasts
    // until the next frame.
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
    // Ownership passes from the temporary to the promise, and from there to the stack in
    // ResumeRoutine.
    child = nested.Release();
    return {};
}

namespace internal {

void DestroyRoutineFrames(RoutineEntry* e) {
    while (!e->stack.empty()) {
        // Innermost first, as a nested frame may refer to locals of the one that awaits it.
        e->stack.back().destroy();
        e->stack.pop_back();
    }
}

void ResumeRoutine(RoutineEntry* e) {
    // Keeps RunRoutines from entering this routine again and SweepRoutines from destroying its
    // frames while they execute.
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
            // An escaped exception ends the whole entry; it is not passed on to the awaiting
            // routine.
            e->stopped = true, g_routinesDirty = true;
            break;
        }
        if (e->stopped) break;
        if (h.done()) {
            // final_suspend keeps a finished frame alive so that its promise can be read above,
            // hence the explicit destroy.
            h.destroy();
            e->stack.pop_back();
            continue;  // the parent goes on at once
        }
        if (auto child = h.promise().child) {
            // Left set, the same child would be pushed again at the parent's next suspension.
            h.promise().child = {};
            e->stack.push_back(child);
            continue;
        }
        // Awaiting an empty Coroutine leaves neither a child nor a wait; it counts as waiting for
        // the next frame.
        if (h.promise().wait.kind == WaitKind::None) h.promise().wait.kind = WaitKind::NextFrame;
        break;
    }
    e->running = false;
    if (e->stack.empty()) e->stopped = true, g_routinesDirty = true;
}

// The component's own enabled flag plays no part, so routines of a disabled component go on.
static bool RoutineOwnerGone(RoutineEntry* e) {
    Component* c = e->owner.Get();
    return !c || c->destroyPending_ || !c->gameObject()->activeInHierarchy();
}

void SweepRoutines() {
    if (!g_routinesDirty) return;
    g_routinesDirty = false;
    auto& rs = S().routines;
    for (auto& e : rs)
        if (!e->running && (e->stopped || RoutineOwnerGone(e.get()))) {
            // The flag is raised again, so the next call also finds routines stopped by
            // destructors run here.
            e->stopped = true, g_routinesDirty = true;
            DestroyRoutineFrames(e.get());
        }
    rs.erase(std::remove_if(rs.begin(), rs.end(), [](auto& e) { return e->stopped && !e->running; }),
             rs.end());
}

void RunRoutines(bool fixedPhase) {
    auto& s = S();
    // Routines started during this pass have already run to their first wait and are left for a
    // later one. The index stays valid when the list grows.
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
            // No frame check here: with several physics steps in one frame, a routine can resume
            // in each.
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
        // The condition itself may have stopped the routine, so the flag is tested again.
        if (ready && !e->stopped) ResumeRoutine(e);
    }
    SweepRoutines();
}

}  // namespace internal
}  // namespace engine

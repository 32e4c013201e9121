// The frame and its clocks, the systems that take part in it, lookups and counts.
#include "platform/engine/Runtime.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Log.hpp"
#include "platform/engine/RuntimeState.hpp"
#include "platform/engine/Scenes.hpp"
#include "platform/engine/Time.hpp"

namespace engine {
using namespace internal;

// The dereference makes typeid report the object's dynamic type, not Component. If demangling
// fails, the raw mangled name is returned. The demangled buffer is malloc'ed, hence the free,
// which accepts null.
std::string internal::TypeName(const Component* c) {
    if (!c) return "?";
    int status = 0;
    const char* mangled = typeid(*c).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    std::free(d);
    return out;
}

void internal::ReportError(const Component* c, const char* what, const char* message) {
    std::string owner = c && c->gameObject() ? c->gameObject()->name : "?";
    Log::Error(TypeName(c) + "." + what + " on '" + owner + "': " + message);
}

// Skips slots emptied by a destroy, objects pending destruction, and whole trees whose root name
// starts with "__hidden". Each call builds a new vector, so creating objects while walking the
// result does not disturb the walk.
std::vector<GameObject*> Runtime::AllObjects() {
    std::vector<GameObject*> out;
    auto& s = S();
    out.reserve(s.objects.size());
    for (auto& o : s.objects)
        if (o && !o->destroyPending_ && !o->transform().root()->gameObject()->name.starts_with("__hidden"))
            out.push_back(o.get());
    return out;
}

// With duplicate names, the earliest created active object wins.
GameObject* Runtime::Find(std::string_view name) {
    for (auto* go : AllObjects())
        if (go->name == name && go->activeInHierarchy()) return go;
    return nullptr;
}

// Catches only what derives from std::exception; anything else thrown still propagates.
void Runtime::Guard(const Component* c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportError(c, what, e.what());
    }
}

size_t Runtime::ObjectCount() {
    return AllObjects().size();
}
size_t Runtime::RoutineCount() {
    size_t n = 0;
    // Stopped entries stay in the list until a sweep, so they are skipped here.
    for (auto& e : S().routines)
        if (!e->stopped) ++n;
    return n;
}

void Runtime::AddSystem(System* sys) {
    auto& v = S().systems;
    if (std::find(v.begin(), v.end(), sys) != v.end()) return;
    v.push_back(sys);
    // Stable, so systems with equal Order() keep the order in which they were added.
    std::stable_sort(v.begin(), v.end(), [](System* a, System* b) { return a->Order() < b->Order(); });
}

void Runtime::RemoveSystem(System* sys) {
    auto& v = S().systems;
    v.erase(std::remove(v.begin(), v.end(), sys), v.end());
}

namespace {
using ProfileClock = std::chrono::steady_clock;
// Adds the time since `mark` to `slot` and moves the mark on (profiled frames only).
void Lap(ProfileClock::time_point& mark, double& slot) {
    // One reading ends this lap and starts the next, so no time falls between them.
    const auto now = ProfileClock::now();
    slot += std::chrono::duration<double>(now - mark).count();
    mark = now;
}
}  // namespace

void Runtime::Frame(double realDt) {
    auto& s = S();
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(realDt >= 0)) realDt = 0;
    s.realtime += realDt;
    s.unscaledTime += realDt;
    s.udt = static_cast<float>(realDt);
    // Only scaled time is capped: with a cap of 0.1 and timeScale 2, a 0.5 s hitch gives dt 0.2
    // while udt stays 0.5.
    s.dt = static_cast<float>(std::min(realDt, static_cast<double>(Time::maximumDeltaTime))) * s.timeScale;
    s.time += s.dt;
    ++s.frame;

    // Read once, so a callback that swaps the profile cannot affect a frame already under way.
    FrameProfile* prof = profile;
    ProfileClock::time_point mark;
    if (prof) mark = ProfileClock::now(), ++prof->frames;

    // Walked by index because a callback may add a system and reallocate the vector.
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->BeforeFrame();
    if (prof) Lap(mark, prof->beforeFrame);
    SceneManager::ProcessPending();
    RunStartPhase();
    if (prof) Lap(mark, prof->sceneAndStart);

    // Fixed steps catch the physics clock up with scaled time.
    int steps = 0;
    // With fixedDt 0.02 and time at 0.05, two steps run and 0.01 carries over to later frames. The
    // 1e-9 absorbs rounding when the clocks should meet exactly.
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
    // At the cap the remaining backlog is dropped, so later frames do not have to work it off.
    if (steps == 64) s.fixedTime = s.time;

    // Components enabled during the fixed steps get their start step before this frame's Update.
    RunStartPhase();
    if (prof) Lap(mark, prof->sceneAndStart);
    RunStep(Step::Update);
    RunTimers();
    RunRoutines(false);
    RunStep(Step::Late);
    if (prof) Lap(mark, prof->update);
    for (size_t i = 0; i < s.systems.size(); ++i) {
        s.systems[i]->Render();
        // Systems that share an Order() add up in one slot.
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
    // The 1e-9 keeps rounding from adding a frame: a quotient of 3.0000000000000004 gives 3, while
    // 2.5 still rounds up to 3.
    int n = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    RunFrames(n, dt);
}

void Runtime::Reset() {
    auto& s = S();
    // Goes first because it runs disable and destroy callbacks; whatever they queue is cleared
    // below.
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
    // Makes the next step rebuild its lists from `dispatch`.
    s.stepListsStale = true;
    s.constructionQueue.clear();
    s.pendingLoads.clear();
    // The object sequence and routine id counters are not rewound.
    s.time = s.unscaledTime = s.realtime = s.fixedTime = s.levelLoadTime = 0;
    s.dt = s.udt = 0;
    s.timeScale = 1;
    s.fixedDt = 0.02f;
    s.frame = 0;
    s.activeScene = -1;
}

}  // namespace engine

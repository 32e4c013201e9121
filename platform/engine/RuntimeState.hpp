#pragma once
// The runtime's internal state, shared by the engine's own sources (Component, GameObject,
// ConstructionScope, Coroutine, the Runtime*.cpp sources, Time and SceneManager). Internal: never include it
// from a public header or from outside platform/engine.
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Coroutine.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/engine/Scenes.hpp"

namespace engine::internal {

struct RoutineEntry {
    static void* operator new(std::size_t bytes) { return BlockPool::New(bytes); }
    static void operator delete(void* p, std::size_t bytes) { BlockPool::Delete(p, bytes); }
    uint64_t id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    std::vector<Coroutine::Handle, PoolAllocator<Coroutine::Handle>> stack;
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
    // The steps each component type was seen to lack: every instance of the type lacks them, so
    // the instances that never ran (inactive ones) leave the step lists too.
    std::unordered_map<const std::type_info*, uint8_t> noStepByType;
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
    size_t freed = 0;   // freed objects whose slots in `objects` wait for CompactObjects
    int unloading = 0;  // DestroyAllObjects is walking `objects` by index: it compacts them after
    // Kept between uses for their storage: a buried subtree.
    std::vector<GameObject*> burySubtree, buryStack;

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

inline bool g_routinesDirty = false;  // some routine stopped since the last sweep

inline State& S() {
    static State s;
    return s;
}

std::string TypeName(const Component* c);
void ReportError(const Component* c, const char* what, const char* message);

// Runs one callback of `c`, logging (instead of propagating) anything it throws.
template <class F>
inline void Call(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportError(c, what, e.what());
    }
}

// Activation and destruction (RuntimeLifecycle.cpp).
// Runs the creation and enable steps of a component whose object is active.
void Activate(Component* c);
void MarkDestroyPending(GameObject* go);
void BuryObject(GameObject* go);
void FreeBuried();
void CompactObjects();
void DestroyAllObjects(bool includePersistent);
// The frame's last step: the destroys that are due, then the objects' memory.
void RunDestroys();

// Start and step callbacks (RuntimeSteps.cpp).
enum class Step { Fixed, Update, Late };
void RunStartPhase();
void RunStep(Step step);
// Drops a component from the step lists (it is being freed).
void ForgetInStepLists(Component* c);

// Timers by name (RuntimeTimers.cpp).
void RunTimers();

// Routines (Coroutine.cpp).
void ResumeRoutine(RoutineEntry* e);
void DestroyRoutineFrames(RoutineEntry* e);
void SweepRoutines();
void RunRoutines(bool fixedPhase);

}  // namespace engine::internal

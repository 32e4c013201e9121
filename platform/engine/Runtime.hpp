#pragma once
// The runtime: owns every scene object, runs the frame, the routines and the timers.
//
// The frame: (1) input and other systems' BeforeFrame; (2) a requested scene change; (3) pending
// start steps; (4) fixed steps, each FixedUpdate, the systems' FixedStep (physics with its
// collision callbacks), then routines waiting for the physics step; (5) Update; (6) timers by
// name, then routines waiting a frame, seconds or a condition; (7) LateUpdate; (8) the systems'
// Render (drawing, UI, audio); (9) deferred destroys.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.hpp"

namespace engine {

class Prefab;

// A platform module that takes part in the frame (physics, input, rendering, audio, UI).
class System {
  public:
    virtual ~System() = default;
    virtual void BeforeFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Called before the objects of an unloading scene are destroyed.
    virtual void SceneUnloading() {}
    // Called once they are all gone, before the next scene is built.
    virtual void SceneUnloaded() {}
    // Called after a new scene's objects have run their creation and enable steps.
    virtual void SceneLoaded() {}
    // Lower runs first.
    virtual int Order() const { return 0; }
};

// While one lives, new objects and components wait: their creation and enable steps run together,
// in creation order, when the outermost scope closes. Scene builders and Instantiate run inside one,
// so the editor-set values are in place before any creation step.
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// Where a frame's time goes, in seconds, summed over the frames stepped while it is installed as
// Runtime::profile (benchmarks). With no profile installed, frames measure nothing.
struct FrameProfile {
    double beforeFrame = 0;               // (1) input and the systems' frame start
    double sceneAndStart = 0;             // (2) scene changes and (3) start steps
    double fixedUpdate = 0;               // (4) FixedUpdate and the routines waiting for physics
    double fixedSystems = 0;              // (4) the systems' fixed step: physics and its callbacks
    double update = 0;                    // (5) Update, (6) timers and routines, (7) LateUpdate
    double destroys = 0;                  // (9) deferred destroys and the systems' frame end
    std::map<int, double> renderByOrder;  // (8) each system's Render, by its Order()
    long long frames = 0;
};

class Runtime {
  public:
    static inline FrameProfile* profile = nullptr;
    // Steps one frame with the given real time since the previous one.
    static void Frame(double realDeltaSeconds);
    static void RunFrames(int n, double realDeltaSeconds = 1.0 / 60.0);
    static void RunSeconds(double seconds, double realDeltaSeconds = 1.0 / 60.0);

    // Destroys every object (persistent ones too), routines, timers and clocks; keeps systems,
    // scene registry and resources. For tests and for shutting down.
    static void Reset();

    static void AddSystem(System* s);
    static void RemoveSystem(System* s);

    static GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    static void Destroy(GameObject* go, float delay = 0);
    static void Destroy(Component* c, float delay = 0);
    static void DestroyImmediate(GameObject* go);
    static void DontDestroyOnLoad(GameObject* go);

    // Every live object in creation order (inactive ones included).
    static std::vector<GameObject*> AllObjects();
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (auto* go : AllObjects())
            if (includeInactive || go->activeInHierarchy())
                if (auto* c = go->GetComponent<T>())
                    if (includeInactive || c->enabled()) return c;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (auto* go : AllObjects())
            if (includeInactive || go->activeInHierarchy())
                for (auto* c : go->GetComponents<T>()) out.push_back(c);
        return out;
    }
    static GameObject* Find(std::string_view name);  // an active object by name

    // Runs `fn` and logs (instead of propagating) anything it throws.
    static void Guard(const Component* c, const char* what, const std::function<void()>& fn);

    // Collision and trigger reports, sent by the physics module to every active, enabled component.
    static void SendCollision(GameObject* go, ContactPhase phase, const Collision& c);
    static void SendTrigger(GameObject* go, ContactPhase phase, physics::Collider& other);

    // Counts, for tests and benchmarks.
    static size_t ObjectCount();
    static size_t RoutineCount();
    static size_t TimerCount();

  private:
    friend class Component;
    friend class GameObject;
    friend class ConstructionScope;
    friend class SceneManager;
};

GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
inline void Destroy(GameObject* go, float delay = 0) {
    Runtime::Destroy(go, delay);
}
inline void Destroy(Component* c, float delay = 0) {
    Runtime::Destroy(c, delay);
}
inline void DontDestroyOnLoad(GameObject* go) {
    Runtime::DontDestroyOnLoad(go);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::FindObjectOfType<T>(includeInactive);
}

}  // namespace engine

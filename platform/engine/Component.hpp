#pragma once
// A behaviour attached to a scene object, driven by the runtime's lifecycle callbacks.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Collision.hpp"
#include "platform/engine/Coroutine.hpp"
#include "platform/engine/Messages.hpp"
#include "platform/engine/Object.hpp"

namespace engine {

class GameObject;
class Transform;

// A started routine, for StopCoroutine.
struct Routine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    // Inline (GameObject.hpp): every step reaches for it.
    inline Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enableDelivered_ && !destroyPending_; }
    bool started() const { return started_; }

    // Lower runs first in the start and step phases; same order keeps creation order.
    virtual int ExecutionOrder() const { return 0; }
    // Methods callable by name (timers and messages).
    virtual const MessageTable* Messages() const { return nullptr; }

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type without its own step lands in these once and is not called for that step again.
    virtual void FixedUpdate() { noStep_ |= kNoFixedUpdate; }
    virtual void Update() { noStep_ |= kNoUpdate; }
    virtual void LateUpdate() { noStep_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(physics::Collider&) {}
    virtual void OnTriggerStay(physics::Collider&) {}
    virtual void OnTriggerExit(physics::Collider&) {}

    // Routines stop with their object (deactivated or destroyed) and at a scene change.
    Routine StartCoroutine(Coroutine routine);
    void StopCoroutine(Routine r);
    void StopAllCoroutines();

    // Timers by method name, on scaled time; they fire while the object is inactive too.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Calls the named method of this component, if it has one.
    bool CallMethod(std::string_view method, const std::any& arg = {});

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Called by the runtime just before Awake and just after OnDestroy (see SceneInstance).
    virtual void JoinScene() {}
    virtual void LeaveScene() {}

    // Runtime bookkeeping, kept by the runtime alone.
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    uint64_t seq_ = 0;
    int order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool queuedForStart_ = false;
    bool buried_ = false;  // its object is buried: the runtime's lists drop it before it is freed
    enum : uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
    uint8_t noStep_ = 0;  // the steps this component's type does not have
};

}  // namespace engine

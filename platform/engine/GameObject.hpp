#pragma once
// A scene object: name, active flag, layer, transform, components.
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Transform.hpp"

namespace engine {

namespace detail {
// Where a T sits inside each component type asked about so far, or kNotA. One dynamic_cast per
// pair of types, then a table look-up: GetComponent runs in many objects' steps every frame.
constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
struct TypeKeyHash {
    size_t operator()(const std::type_info* t) const { return std::hash<const void*>()(t) >> 4; }
};
template <class T>
inline std::unordered_map<const std::type_info*, std::ptrdiff_t, TypeKeyHash> castOffsets;

template <class T>
T* As(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const std::type_info* type = &typeid(*c);
        auto& table = castOffsets<T>;
        auto it = table.find(type);
        if (it == table.end()) {
            T* t = dynamic_cast<T*>(c);
            std::ptrdiff_t off = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
            it = table.emplace(type, off).first;
        }
        return it->second == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
    }
}
}  // namespace detail

class GameObject : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation runs the creation and enable steps of everything that wakes, at once.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsPersistent() const;
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = detail::As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = detail::As<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform_.children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this object. With no receiver an error line
    // is logged (when a receiver is required) and the game goes on.
    void SendMessage(std::string_view method, const std::any& arg = {}, bool requireReceiver = true);
    // The same on this object and all of its active descendants.
    void BroadcastMessage(std::string_view method, const std::any& arg = {}, bool requireReceiver = true);

    // Runtime bookkeeping, kept by the runtime alone.
    friend class Runtime;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    bool Broadcast(std::string_view method, const std::any& arg);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : transform_.children()) ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool buried_ = false;  // destroyed, its memory about to be freed
    uint64_t seq_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine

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
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Transform.hpp"

namespace engine {

namespace detail {
// Where a T sits inside each component type asked about so far, or kNotA. One dynamic_cast per
// pair of types, then a look-up in a small open table: GetComponent runs in many objects' steps
// every frame, over every component of the object until one fits.
constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
struct CastTable {
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    std::vector<Slot> slots;  // a power of two in size, at most half full; empty until first asked
    size_t used = 0;

    static size_t Hash(const std::type_info* t) {
        auto v = reinterpret_cast<uintptr_t>(t);
        return static_cast<size_t>((v >> 4) ^ (v >> 12));
    }
    // The slot of `type`, or null when it was never asked about.
    const Slot* Find(const std::type_info* type) const {
        if (slots.empty()) return nullptr;
        const size_t mask = slots.size() - 1;
        for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots[i];
            if (s.type == type) return &s;
            if (!s.type) return nullptr;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset) {
        if ((used + 1) * 2 > slots.size()) {
            std::vector<Slot> old;
            old.swap(slots);
            slots.resize(old.empty() ? 16 : old.size() * 2);
            used = 0;
            for (auto& s : old)
                if (s.type) Add(s.type, s.offset);
        }
        const size_t mask = slots.size() - 1;
        size_t i = Hash(type) & mask;
        while (slots[i].type) i = (i + 1) & mask;
        slots[i] = {type, offset};
        ++used;
    }
};
template <class T>
inline CastTable castTable;

template <class T>
[[gnu::noinline]] std::ptrdiff_t LearnCast(Component* c, const std::type_info* type) {
    T* t = dynamic_cast<T*>(c);
    std::ptrdiff_t off = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
    castTable<T>.Add(type, off);
    return off;
}

template <class T>
T* As(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const std::type_info* type = &typeid(*c);
        const CastTable::Slot* slot = castTable<T>.Find(type);
        const std::ptrdiff_t off = slot ? slot->offset : LearnCast<T>(c, type);
        return off == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
    }
}
}  // namespace detail

class GameObject : public Object {
  public:
    using Components = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

    // Runtime bookkeeping, kept by the runtime alone. What the walks over a whole scene read of
    // each object lies in three cache lines: these fields fill the first, the names the second,
    // and the transform opens the third with its links (owner, parent, children).
    Components components_;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool buried_ = false;  // destroyed, its memory about to be freed
    int layer = 0;
    uint64_t seq_ = 0;

    std::string name;
    std::string tag = "Untagged";
    Transform transform_;

    explicit GameObject(std::string name);
    ~GameObject() override;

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
    const Components& components() const { return components_; }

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
};

// A GetComponent kept until the object's subtree changes its make-up (Transform::structureVersion),
// for steps that look the same component up every frame.
template <class T>
class CachedComponent {
  public:
    T* Get(const GameObject* go) {
        if (go != go_ || go->transform().structureVersion() != version_) {
            go_ = go;
            version_ = go->transform().structureVersion();
            found_ = go->GetComponent<T>();
        }
        return found_;
    }

  private:
    const GameObject* go_ = nullptr;
    uint64_t version_ = 0;
    T* found_ = nullptr;
};

// GetComponentsInChildren with the inactive objects, kept the same way.
template <class T>
class CachedComponentsInChildren {
  public:
    const std::vector<T*>& Get(const GameObject* go) {
        if (go != go_ || go->transform().structureVersion() != version_) {
            go_ = go;
            version_ = go->transform().structureVersion();
            found_.clear();
            go->CollectInChildren<T>(found_, true);
        }
        return found_;
    }

  private:
    const GameObject* go_ = nullptr;
    uint64_t version_ = 0;
    std::vector<T*> found_;
};

inline Transform& Component::transform() const {
    return gameObject_->transform();
}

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

#pragma once
// Base of everything the scene owns, and the weak handles game code holds.
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/engine/BlockPool.hpp"

namespace engine {

struct ControlBlock {
    bool alive = true;
};

// Thrown when game code reaches through a handle whose object is gone. The runtime catches it
// around every callback, logs it and carries on, so one stale handle never takes the game down.
class MissingReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Object {
  public:
    Object() : control_(std::allocate_shared<ControlBlock>(PoolAllocator<ControlBlock>())) {}
    virtual ~Object() { control_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    const std::shared_ptr<ControlBlock>& Control() const { return control_; }

    // Objects and components come from the runtime's pool (see BlockPool); the destructor is
    // virtual, so each goes back with its own type's size.
    static void* operator new(std::size_t bytes) { return BlockPool::New(bytes); }
    static void operator delete(void* p, std::size_t bytes) { BlockPool::Delete(p, bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t a) { return ::operator new(bytes, a); }
    static void operator delete(void* p, std::size_t bytes, std::align_val_t a) {
        ::operator delete(p, bytes, a);
    }

  private:
    std::shared_ptr<ControlBlock> control_;
};

// A weak handle: tests false once its object has been destroyed (the alive test).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), control_(p ? p->Control() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : ptr_(o.Get()), control_(ptr_ ? o.ControlPtr() : nullptr) {}

    T* Get() const { return (control_ && control_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        control_.reset();
    }
    const std::shared_ptr<ControlBlock>& ControlPtr() const { return control_; }
    // The raw pointer even when dead: for identity comparisons only.
    T* Raw() const { return ptr_; }

  private:
    T& Deref() const {
        T* p = Get();
        if (!p) throw MissingReferenceError("A handle was used after its object was destroyed or never set.");
        return *p;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<ControlBlock> control_;
};

template <class T>
bool Alive(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace engine

#pragma once
// Routines: C++20 coroutines owned by a component. Start one with Component::StartCoroutine; it
// runs synchronously up to its first wait. Waits:
//   co_await engine::NextFrame{};
//   co_await engine::WaitForSeconds{t};          // scaled time
//   co_await engine::WaitForSecondsRealtime{t};  // real time, runs on while paused
//   co_await engine::WaitForFixedUpdate{};       // after the next physics step
//   co_await engine::WaitUntil{[&] { return ready; }};
//   co_await OtherRoutine();                     // runs the other routine to its end
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/BlockPool.hpp"

namespace engine {

struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedUpdate, Condition };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;
    long long frame = 0;
    std::function<bool()> condition;  // resume when true
};

class Coroutine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitState wait;
        Handle child;  // a nested routine to run before this one resumes
        std::exception_ptr error;

        // Routine frames come from the runtime's pool, like the components that own them.
        static void* operator new(std::size_t bytes) { return BlockPool::New(bytes); }
        static void operator delete(void* p, std::size_t bytes) { BlockPool::Delete(p, bytes); }

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitForFixedUpdate);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(Coroutine&& nested);
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

}  // namespace engine

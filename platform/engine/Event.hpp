#pragma once
// Multicast events: subscribe returns a token, raising calls a snapshot in subscription order,
// so a handler may unsubscribe itself (or others) while the event is being raised.
// A component that listens keeps a Subscription instead of a token: the handler goes when the
// handle does, so a handler that captures its component can never outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

// One subscription, removed when the handle is reset, reassigned or destroyed. Safe to outlive
// its event.
class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    // Whether this handle holds a subscription (it may since have been cleared by its event).
    explicit operator bool() const { return static_cast<bool>(cancel_); }

  private:
    template <class... Args>
    friend class Event;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    std::function<void()> cancel_;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy has the same handlers, held by no handle; a moved-from event is left empty.
    // Handles follow their subscriptions on a move, and outlive a list that is replaced.
    Event(const Event& o) : list_(std::make_shared<List>(*o.list_)) {}
    Event(Event&& o) noexcept : list_(std::exchange(o.list_, std::make_shared<List>())) {}
    Event& operator=(const Event& o) {
        if (this != &o) list_ = std::make_shared<List>(*o.list_);
        return *this;
    }
    Event& operator=(Event&& o) noexcept {
        if (this != &o) list_ = std::exchange(o.list_, std::make_shared<List>());
        return *this;
    }

    EventToken Subscribe(Handler h) {
        EventToken t = list_->next++;
        list_->subs.push_back({t, std::move(h)});
        return t;
    }
    // The same, held by a handle that unsubscribes when it goes away.
    Subscription Listen(Handler h) {
        EventToken t = Subscribe(std::move(h));
        return Subscription([list = std::weak_ptr<List>(list_), t] {
            if (auto l = list.lock()) Remove(*l, t);
        });
    }
    // Removes that one subscription; unknown or zero tokens are ignored.
    void Unsubscribe(EventToken t) { Remove(*list_, t); }
    void Clear() { list_->subs.clear(); }
    bool Empty() const { return list_->subs.empty(); }
    size_t Count() const { return list_->subs.size(); }

    void Raise(Args... args) const {
        if (list_->subs.empty()) return;
        auto snapshot = list_->subs;
        for (auto& s : snapshot) s.fn(args...);
    }

  private:
    struct Sub {
        EventToken token;
        Handler fn;
    };
    struct List {
        std::vector<Sub> subs;
        EventToken next = 1;
    };
    static void Remove(List& l, EventToken t) {
        for (auto it = l.subs.begin(); it != l.subs.end(); ++it)
            if (it->token == t) {
                l.subs.erase(it);
                return;
            }
    }
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine

#pragma once
// Multicast events: subscribe returns a token, raising calls a snapshot in subscription order,
// so a handler may unsubscribe itself (or others) while the event is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler h) {
        EventToken t = next_++;
        subs_.push_back({t, std::move(h)});
        return t;
    }
    // Removes that one subscription; unknown or zero tokens are ignored.
    void Unsubscribe(EventToken t) {
        for (auto it = subs_.begin(); it != subs_.end(); ++it)
            if (it->token == t) {
                subs_.erase(it);
                return;
            }
    }
    void Clear() { subs_.clear(); }
    bool Empty() const { return subs_.empty(); }
    size_t Count() const { return subs_.size(); }

    void Raise(Args... args) const {
        if (subs_.empty()) return;
        auto snapshot = subs_;
        for (auto& s : snapshot) s.fn(args...);
    }

  private:
    struct Sub {
        EventToken token;
        Handler fn;
    };
    std::vector<Sub> subs_;
    EventToken next_ = 1;
};

}  // namespace engine

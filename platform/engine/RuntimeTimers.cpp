// Timers by method name: due ones fire after Update, on scaled time.
#include <algorithm>

#include "platform/engine/Runtime.hpp"
#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

void internal::RunTimers() {
    auto& s = S();
    size_t n = s.timers.size();
    for (size_t i = 0; i < n && i < s.timers.size(); ++i) {
        // Copy: a fired method may add timers and move the vector.
        if (s.timers[i].cancelled) continue;
        Component* c = s.timers[i].owner.Get();
        if (!c || c->destroyPending_) {
            s.timers[i].cancelled = true;
            continue;
        }
        int guard = 0;
        while (!s.timers[i].cancelled && s.time >= s.timers[i].due && guard++ < 64) {
            std::string method = s.timers[i].method;
            float rate = s.timers[i].rate;
            if (rate > 0)
                s.timers[i].due += rate;
            else
                s.timers[i].cancelled = true;
            c->CallMethod(method);
            if (!s.timers[i].owner) break;
            if (rate <= 0) break;
        }
    }
    s.timers.erase(
        std::remove_if(s.timers.begin(), s.timers.end(), [](const TimerEntry& t) { return t.cancelled; }),
        s.timers.end());
}

size_t Runtime::TimerCount() {
    size_t n = 0;
    for (auto& t : S().timers)
        if (!t.cancelled && t.owner) ++n;
    return n;
}

}  // namespace engine

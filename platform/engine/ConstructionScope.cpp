#include "platform/engine/Runtime.hpp"
#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

ConstructionScope::ConstructionScope() {
    ++S().constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    auto& s = S();
    if (--s.constructionDepth > 0) return;
    // New components queued while flushing are handled in the same pass.
    for (size_t i = 0; i < s.constructionQueue.size(); ++i) {
        Component* c = s.constructionQueue[i];
        if (c) Activate(c);
    }
    s.constructionQueue.clear();
}

}  // namespace engine

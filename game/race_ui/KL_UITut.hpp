#pragma once
// The first-run tutorial overlay. For now only its finish event, which the race controller waits
// for before the countdown; the overlay itself raises it after its last step.
#include <functional>

#include "platform/engine/Event.hpp"

class KL_UITut {
  public:
    using OnTutorialFinished = std::function<void()>;
    // Raised once when the last step is passed; the overlay clears it when it switches off.
    static inline engine::Event<> onTutorialFinished;
};

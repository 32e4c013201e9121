#pragma once
// The first-run tutorial overlay: five pictures (gas, brake, steering arrows, time, finish line)
// stepped through with any key or tap; after the last one it tells the race controller the
// tutorial is done and switches itself off.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "game/race/RaceFacts.hpp"
#include "platform/engine/Engine.hpp"

namespace render {
class Animator;
}

class KL_UITut : public engine::Component {
  public:
    using OnTutorialFinished = std::function<void()>;
    // Raised once when the last step is passed; cleared whenever the overlay switches off.
    static inline engine::Event<>& onTutorialFinished = RaceFacts::onTutorialFinished;

    // The animator states of steps 1 to 5.
    static constexpr std::array<std::string_view, 5> kSteps = {
        "01 - Gas Tutorial", "02 - Brake Tutorial", "03 - Arrows", "04 - Time Tutorial", "05 - Finish Line"};

    engine::Ref<render::Animator> _animator;
    int32_t state = 0;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

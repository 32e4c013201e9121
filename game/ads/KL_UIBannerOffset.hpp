#pragma once
// Lifts its element's bottom edge above the bottom banner strip, once, when it starts.
#include "platform/engine/Engine.hpp"

class KL_UIBannerOffset : public engine::Component {
  public:
    // Extra room above the banner strip, in canvas units.
    float fromBannerOff = 0;

    void Start() override;
};

#pragma once
// Keeps its object over the siblings built after it (the tutorial overlay over the race controls).
#include "platform/engine/Engine.hpp"

class DrawOnTop : public engine::Component {
  public:
    void OnEnable() override;
};

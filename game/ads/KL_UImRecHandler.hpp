#pragma once
// The same as KL_UImrec, for the panels that carry this one.
#include "platform/engine/Engine.hpp"

class KL_UImRecHandler : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

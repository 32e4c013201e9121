#pragma once
// Switches crash reporting on once the analytics service says its dependencies are there.
#include "platform/engine/Engine.hpp"

class CrashReportInit : public engine::Component {
  public:
    void Start() override;
};

#pragma once
// Holds a distance and a set of objects for the scene; only takes the main camera when it starts.
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"

class DistanceManager : public engine::Component {
  public:
    float DistanceThreshold = 0;
    std::vector<engine::Ref<engine::GameObject>> children;
    engine::Ref<render::Camera> _camera;

    void Start() override;
};

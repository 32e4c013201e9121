#pragma once
// Keeps a traffic car's blob shadow flat on the road under the car, turned with its heading.
#include "platform/engine/Engine.hpp"

class KL_ShadowRotConst : public engine::Component {
  public:
    engine::Ref<engine::GameObject> root;  // the object of the car this shadow belongs to

    void Awake() override;
    void LateUpdate() override;
};

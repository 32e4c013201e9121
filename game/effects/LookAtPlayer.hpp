#pragma once
// Keeps this object turned towards the player, world up as up.
#include "platform/engine/Engine.hpp"

class LookAtPlayer : public engine::Component {
  public:
    engine::Ref<engine::GameObject> player;

    void Update() override;
};

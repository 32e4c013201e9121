#pragma once
// Shows the medium-rectangle ad while its panel is on screen.
#include "platform/engine/Engine.hpp"

class KL_UImrec : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

// Hides the medium rectangle through the live ad service only: a panel going away at shut-down
// or after the service has gone must not bring the service back.
void KL_HideMRecIfServiceLives();

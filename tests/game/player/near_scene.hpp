#pragma once
// Traffic for the player car's near-miss tests: boxes on the settings' traffic layer that answer
// the flash the way traffic cars do.
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/Layers.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "tests/support/RaceTestScene.hpp"

namespace near_test {

inline int TrafficLayer() {
    return KL_KorvelProperties::Instance()->TrafficLayer();
}

// Answers the forward ray's flash the way a traffic car does.
class LaneChangeCounter : public engine::Component {
  public:
    int calls = 0;
    void ChangeLines() { ++calls; }
    ENGINE_MESSAGES(engine::Msg("ChangeLines", &LaneChangeCounter::ChangeLines))
};

// A parked traffic car: a box on the traffic layer.
inline engine::GameObject* TrafficBox(const engine::Vector3& at, bool trigger = false, int layer = -1) {
    auto* go = engine::CreateGameObject("Traffic Car");
    go->layer = layer >= 0 ? layer : TrafficLayer();
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<physics::BoxCollider>();
    box->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
    box->SetIsTrigger(trigger);
    go->AddComponent<LaneChangeCounter>();
    return go;
}

}  // namespace near_test

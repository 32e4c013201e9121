#include "game/content/RaceChaseCamera.hpp"

#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"

namespace content {

void RaceChaseCamera::LateUpdate() {
    auto* gph = KL_GamePlayHandler::Instance();
    auto* p = gph ? gph->player.Get() : nullptr;
    if (!p) return;
    // Follows along the road only, so the view stays level when the car turns or tumbles.
    engine::Vector3 car = p->transform().position();
    transform().SetPosition(engine::Vector3(car.x * 0.8f, 0, car.z) + offset);
}

}  // namespace content

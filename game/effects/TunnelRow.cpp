/*
 * Places both tunnels each frame from the camera's distance along the race, not its shifted scene
 * position.
 */
#include "game/effects/TunnelRow.hpp"

#include <cmath>

#include "game/traffic/KL_FixFloatingOrigin.hpp"
#include "platform/render/Camera.hpp"

void TunnelRow::Start() {
    worldShift = engine::FindObjectOfType<KL_FixFloatingOrigin>(true);
}

void TunnelRow::Update() {
    auto* cam = render::Camera::main();
    if (!cam) return;
    double shifted = 0;
    if (auto* shift = worldShift.Get()) shifted = static_cast<double>(shift->shifts) * shift->zLimit;
    const double raceZ = cam->transform().position().z + shifted;
    const double k = std::floor(raceZ / layoutLength);
    for (int i = 0; i < 2; ++i)
        if (auto* t = tunnels[i].Get()) {
            // With layoutLength 1000, tunnelStart 318, shifted 2000 and the camera at z 350, k is
            // 2 and the tunnels land at 318 and 1318. The sum stays in double until the shift is
            // removed, which keeps precision late in a long race.
            double z = (k + i) * layoutLength + tunnelStart - shifted;
            t->transform().SetPosition(engine::Vector3(0, 0, static_cast<float>(z)));
        }
}

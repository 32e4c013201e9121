#include "game/traffic/KL_ShadowRotConst.hpp"

#include "game/traffic/KL_TrafficCar.hpp"
#include "platform/render/Graphics.hpp"

void KL_ShadowRotConst::Awake() {
    if (auto* car = GetComponentInParent<KL_TrafficCar>()) root = car->gameObject();
}

void KL_ShadowRotConst::LateUpdate() {
    // Nothing but the picture depends on the shadow's place: headless leaves it under the car.
    if (!root || render::Graphics::headless()) return;
    float yaw = root->transform().eulerAngles().y;
    transform().SetRotation(engine::Euler(0, yaw, 0));
    engine::Vector3 p = transform().position();
    transform().SetPosition({p.x, 0.01f, p.z});
}

/*
 * Drags and the automatic turn change only two angles; LateUpdate turns them into a position on a
 * circle of radius distance around the target, looking at it.
 */
#include "game/widgets/KL_ShowroomCamera.hpp"

float KL_ShowroomCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void KL_ShowroomCamera::OnDrag(const ui::PointerEventData& e) {
    orbitX += e.delta.x * dragSpeed * 0.02f;
    orbitY -= e.delta.y * dragSpeed * 0.02f;
}

void KL_ShowroomCamera::LateUpdate() {
    auto* t = target.Get();
    if (!t) return;
    if (orbitingNow) orbitX += engine::Time::deltaTime() * orbitSpeed;
    // OnDrag adds without limits, so the clamped pitch is stored back: 50 becomes 35 and the next
    // drag starts there.
    orbitY = ClampAngle(orbitY, minY, maxY);
    const engine::Quaternion rotation = engine::Euler(orbitY, orbitX, 0);
    const engine::Vector3 position = t->transform().position() + rotation * engine::Vector3(0, 0, -distance);
    transform().SetPositionAndRotation(position, rotation);
}

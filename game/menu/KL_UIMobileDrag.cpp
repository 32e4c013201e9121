/*
 * Passes each drag on to the showroom camera, searching for the camera again whenever the stored
 * reference is empty.
 */
#include "game/menu/KL_UIMobileDrag.hpp"

#include "game/widgets/KL_ShowroomCamera.hpp"

void KL_UIMobileDrag::Awake() {
    showroomCamera = engine::FindObjectOfType<KL_ShowroomCamera>();
}

void KL_UIMobileDrag::OnDrag(ui::PointerEventData& e) {
    if (!showroomCamera) showroomCamera = engine::FindObjectOfType<KL_ShowroomCamera>();
    if (auto* cam = showroomCamera.Get()) cam->OnDrag(e);
}

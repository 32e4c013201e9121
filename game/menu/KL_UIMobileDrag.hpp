#pragma once
// The showroom's drag surface: drags on it turn the showroom camera.
#include "platform/engine/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"

class KL_ShowroomCamera;

class KL_UIMobileDrag : public engine::Component, public ui::IDragHandler, public ui::IEndDragHandler {
  public:
    engine::Ref<KL_ShowroomCamera> showroomCamera;

    void Awake() override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnEndDrag(ui::PointerEventData&) override {}
};

#pragma once
// Clips the drawing and pointer hits of everything below to this object's rect (a scroll view's
// viewport, a bar's track).
#include "platform/engine/Engine.hpp"

namespace ui {

class RectMask : public engine::Component {};

}  // namespace ui

#pragma once
// A car's picture on the menu's panels: the catalogue's picture name on a body painted in the
// car's own colour (its showroom paint).
#include "game/data/KL_PlayerCars.hpp"

namespace ui {
class Image;
}

namespace offers {
void PaintCarPicture(ui::Image& picture, const KL_PlayerCars::Cars& car);
}

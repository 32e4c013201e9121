#pragma once
// A car's picture on the menu's panels: the catalogue's picture name, drawn in the car's own paint
// (the colour it shows in the showroom). Once the showroom has drawn the car's portrait, the
// picture shows that portrait instead of the flat side view.
#include <string>

#include "game/data/KL_PlayerCars.hpp"
#include "platform/engine/Engine.hpp"

namespace ui {
class Image;
}

namespace offers {

// The name under which the showroom registers a car's portrait.
std::string CarPictureName(const std::string& playerCar);
inline constexpr int kPortraitW = 320, kPortraitH = 144;
// Draws the portrait of catalogue car `index` from the menu's showroom copy, once per run; true
// when the portrait is there (never headless).
bool DrawCarPortrait(int index);
// The paint a car shows: its stored body colour, else the game's default body colour.
engine::Color CarPaint(const KL_PlayerCars::Cars& car);
void PaintCarPicture(ui::Image& picture, const KL_PlayerCars::Cars& car);

// Sits on a painted picture and swaps in the car's portrait, drawing it if the showroom has not.
class CarPortrait : public engine::Component {
  public:
    std::string playerCar;
    void Update() override;
};

}  // namespace offers

#include "game/offers/CarPicture.hpp"

#include "game/data/CarHandling.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/ui/Image.hpp"

namespace offers {

void PaintCarPicture(ui::Image& picture, const KL_PlayerCars::Cars& car) {
    picture.sprite = ui::Sprite{car.carImg, ui::Sprite::Shape::RoundedRect, 14, ""};
    if (auto handling = engine::Resources::Load<CarHandling>("CarHandling")) {
        auto it = handling->cars.find(car.playerCar);
        if (it != handling->cars.end()) picture.color = it->second.bodyColor;
    }
}

}  // namespace offers

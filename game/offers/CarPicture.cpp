#include "game/offers/CarPicture.hpp"

#include "game/data/KL_KorvelProperties.hpp"
#include "platform/ui/Image.hpp"
#include "platform/vehicle/Vehicles.hpp"

namespace offers {
namespace {

// With a portrait, the picture shows it untinted and the flat side view's parts are hidden.
bool ShowPortrait(ui::Image& picture, const std::string& playerCar) {
    const std::string name = CarPictureName(playerCar);
    if (!ui::HasPicture(name)) return false;
    picture.sprite.file = name;
    picture.color = engine::Color::White();
    auto& t = picture.gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(false);
    return true;
}

}  // namespace

std::string CarPictureName(const std::string& playerCar) {
    return "picture:" + playerCar;
}

engine::Color CarPaint(const KL_PlayerCars::Cars& car) {
    engine::Color def(0.5f, 0.5f, 0.5f, 1);
    if (auto* props = KL_KorvelProperties::Instance()) def = props->_defaultBodyColor;
    // The showroom copy of the template is the car whose paint is stored.
    return vehicle::Vehicles::GetColor(car.playerCar + "(Clone)BodyColor", def);
}

void PaintCarPicture(ui::Image& picture, const KL_PlayerCars::Cars& car) {
    picture.sprite = ui::Sprite{car.carImg, ui::Sprite::Shape::RoundedRect, 14, ""};
    picture.color = CarPaint(car);
    if (ShowPortrait(picture, car.playerCar)) return;
    auto& t = picture.gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetActive(true);
    auto* portrait = picture.gameObject()->GetComponent<CarPortrait>();
    if (!portrait) portrait = picture.gameObject()->AddComponent<CarPortrait>();
    portrait->playerCar = car.playerCar;
    portrait->SetEnabled(true);
}

void CarPortrait::Update() {
    auto* picture = gameObject()->GetComponent<ui::Image>();
    if (!picture || ShowPortrait(*picture, playerCar)) SetEnabled(false);
}

}  // namespace offers

#include "game/offers/CarPicture.hpp"

#include <vector>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/widgets/MenuLink.hpp"
#include "platform/render/Graphics.hpp"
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

bool DrawCarPortrait(int index) {
    const auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->cars.size())) return false;
    const std::string name = CarPictureName(catalogue->cars[index].playerCar);
    if (ui::HasPicture(name)) return true;
    auto* menu = MenuLink::Get();
    if (!menu) return false;
    engine::GameObject* car = menu->ShowroomCar(index);
    std::vector<unsigned char> rgba;
    // Nearly side-on, so the silhouette tells the car, with a little of the nose.
    if (!car || !render::Graphics::RenderPicture(*car, kPortraitW, kPortraitH, rgba,
                                                 engine::Vector3(-0.9f, -0.22f, -0.37f), 26))
        return false;
    return ui::RegisterPicture(name, kPortraitW, kPortraitH, rgba);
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
    if (!picture || render::Graphics::headless()) {
        SetEnabled(false);
        return;
    }
    if (!ui::HasPicture(CarPictureName(playerCar)))
        if (const auto* catalogue = KL_PlayerCars::Instance())
            for (int i = 0; i < static_cast<int>(catalogue->cars.size()); ++i)
                if (catalogue->cars[i].playerCar == playerCar) DrawCarPortrait(i);
    // Drawn or not (no showroom car to draw from), the picture keeps its flat side view.
    ShowPortrait(*picture, playerCar);
    SetEnabled(false);
}

}  // namespace offers

/*
 * Each frame this fills strip entries with car portraits, then tints each entry by whether its
 * position equals the menu's carIndex. The fill resumes at next_, which only moves forward, so
 * finished entries are not visited again. The tinting runs every frame, so it follows a change of
 * car at once.
 */
#include "game/menu/StripPictures.hpp"

#include <algorithm>
#include <string>

#include "game/data/KL_PlayerCars.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/offers/CarPicture.hpp"
#include "platform/ui/Image.hpp"

void StripPictures::Update() {
    auto* menu = KL_MainMenuHandler::Instance();
    auto* content = container.Get();
    if (!menu || !content) return;
    ShowPictures(*menu, *content);
    const auto& t = content->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* img = t.GetChild(i)->gameObject()->GetComponent<ui::Image>())
            img->color = i == menu->carIndex ? kShownEntry : kEntry;
}

void StripPictures::ShowPictures(KL_MainMenuHandler& menu, engine::GameObject& content) {
    const auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue) return;
    // The shortest of the three lists sets the end; entries whose showroom car is created later
    // are reached on a later frame.
    const int n = std::min({content.transform().childCount(), static_cast<int>(menu.createdCars.size()),
                            static_cast<int>(catalogue->cars.size())});
    bool drew = false;
    for (; next_ < n; ++next_) {
        const std::string name = offers::CarPictureName(catalogue->cars[next_].playerCar);
        if (!ui::HasPicture(name)) {
            if (drew) return;
            // A failed draw still advances next_, so this component does not try that entry again,
            // while the return above keeps next_ for the next frame.
            if (!offers::DrawCarPortrait(next_)) continue;
            drew = true;
        }
        if (auto* p = content.transform().GetChild(next_)->Find("Picture"))
            if (auto* img = p->gameObject()->GetComponent<ui::Image>()) {
                img->sprite = ui::Sprite::File(name);
                img->color = engine::Color::White();
            }
    }
}

#pragma once
// The menu's rent offer: for a few seconds one car the player does not own can be rented for three
// races with a rewarded video. The menu opens it at start when isEligableForRent answers true.
#include <vector>

#include "platform/engine/Engine.hpp"

namespace ui {
class Image;
class Text;
}  // namespace ui

class KL_UICarRental : public engine::Component {
  public:
    static inline int OFFER_TIME = 5;
    // Races a claimed offer rents the car for.
    static constexpr int RENT_RACES = 3;

    // Catalogue indices of the cars that may be offered, in offer order.
    std::vector<int> carIndecies;
    // One display object per entry of carIndecies, at the same position.
    std::vector<engine::Ref<engine::GameObject>> cars;
    // Positions in carIndecies taken by the openings of this panel; kept for the whole menu visit.
    std::vector<int> chosenCarIdxs;
    // Position in carIndecies of the car on offer; -1 while nothing is on offer.
    int chosenCarIdx = -1;
    engine::Ref<ui::Image> timerImg;
    engine::Ref<ui::Text> timerText;
    float timer = static_cast<float>(OFFER_TIME);
    int intTimer = 0;

    bool isEligableForRent();
    void Claim();

    void OnEnable() override;
    void Update() override;

  private:
    void CloseToCarSelection();
};

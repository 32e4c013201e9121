#pragma once
// The popup that tells what reaching a level has unlocked: a new car at level numbers 1, 3 and 6,
// two nitro charges at 5 and the endless mode at 8. Each level number's popup opens once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.hpp"

namespace ui {
class Text;
}

class KL_UIUnlocked : public engine::Component {
  public:
    static constexpr std::string_view UNLOCK_LEVEL_HANDLED = "unlock_level_handled";

    engine::Ref<ui::Text> UnlockName;
    // Shown for a car; its child "car" carries the car's picture.
    engine::Ref<engine::GameObject> CarUnlock;
    engine::Ref<engine::GameObject> EndlessUnlock;
    engine::Ref<engine::GameObject> NitroUnlock;
    engine::Ref<ui::Text> PriceDescription;
    std::string carUnlockText = "Congratulations, You unlocked a new car!";
    std::string modeUnlockText = "Congratulations, You unlocked new game mode!";
    std::string nitroUnlockText = "You received 2 NOS!";
    // Level numbers that open the popup.
    std::vector<int> levelsToShow = {1, 3, 5, 6, 8};

    bool IsEligableToShow();

    void OnEnable() override;

  private:
    void ShowCar(int k);
};

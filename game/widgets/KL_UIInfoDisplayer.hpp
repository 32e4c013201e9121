#pragma once
// The menu's timed popups: not enough coins, a reward, or plain information. Each shows its
// description and every popup closes 3 seconds of game time after it was shown.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.hpp"

namespace ui {
class Text;
}

class KL_UIInfoDisplayer : public engine::SceneInstance<KL_UIInfoDisplayer> {
  public:
    enum class InfoType : int32_t { NotEnoughMoney = 0, Rewarded = 1, Info = 2 };

    engine::Ref<engine::GameObject> notEnoughMoney;
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::GameObject> info;
    engine::Ref<ui::Text> notEnoughMoneyDescText;
    engine::Ref<ui::Text> rewardDescText;
    engine::Ref<ui::Text> infoDescText;

    // The scene's popup, looked up among the active objects when the cached one is gone.

    // The title is not shown; a kind outside the three does nothing.
    void ShowInfo(const std::string& title, const std::string& description, InfoType kind);
    void CloseInfo();

  private:
    engine::Coroutine CloseLater();
};

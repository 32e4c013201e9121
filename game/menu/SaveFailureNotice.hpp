#pragma once
// Tells the player, once per action, that what they just did could not be saved ("Could not save
// your progress: the disk is full"). The action itself is already undone by then; the popup closes
// itself after 3 seconds of real time, so it closes in a paused race too.
#include <string>

#include "platform/engine/Engine.hpp"

namespace ui {
class Text;
}

class SaveFailureNotice : public engine::Component {
  public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<ui::Text> message;

    void OnEnable() override;
    void OnDisable() override;
    void Show(const std::string& why);

  private:
    engine::Coroutine HideLater();
    engine::Subscription listening_;
};

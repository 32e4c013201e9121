#pragma once
// Draws every showroom car once per run into its strip entry's picture, one picture a frame so the
// menu shows at once, and marks the entry of the car on show. Pictures drawn before (an earlier
// visit to the menu) are kept and shown straight away. Headless there are no pictures; the entries
// keep their places all the same.
#include "platform/engine/Engine.hpp"

class KL_MainMenuHandler;

class StripPictures : public engine::Component {
  public:
    // The strip's content: one entry per catalogue car, in catalogue order.
    engine::Ref<engine::GameObject> container;

    void Update() override;

    static constexpr engine::Color kEntry{0.13f, 0.15f, 0.21f, 0.95f};
    static constexpr engine::Color kShownEntry{0.85f, 0.5f, 0.06f, 1};

  private:
    // Shows the kept pictures from the next entry on, and draws at most one new one.
    void ShowPictures(KL_MainMenuHandler& menu, engine::GameObject& content);

    int next_ = 0;
};

#pragma once
// What the local ad network shows in the window: a rewarded video as a full-screen "Video - N"
// countdown with a close button (closing gives the closed-early outcome), the medium rectangle and
// the banner as plain boxes where they were placed. It lives on a persistent canvas drawn above
// every scene; headless runs never make it, so their outcomes stay as the settings script them.
#include "platform/engine/Engine.hpp"

namespace ui {
class Text;
}

namespace services {

class AdOverlay : public engine::SceneInstance<AdOverlay> {
  public:
    // The overlay of this run, made on first use (the ad network's frame does so in the window).
    static AdOverlay* Ensure();

    engine::Ref<engine::GameObject> video;
    engine::Ref<ui::Text> countdown;
    engine::Ref<engine::GameObject> mrec;
    engine::Ref<engine::GameObject> banner;

    void LateUpdate() override;
};

}  // namespace services

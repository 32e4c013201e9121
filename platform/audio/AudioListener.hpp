#pragma once
// The ears of the scene, on the camera. Its static volume scales every source and its static pause
// holds every source that does not ignore it (menus pause the race sounds but keep the UI sounds).
#include "platform/engine/Component.hpp"

namespace audio {

class AudioListener : public engine::Component {
  public:
    static inline float volume = 1;
    static inline bool pause = false;
};

}  // namespace audio

#pragma once
// Names of the stored settings that several screens share.
#include <string_view>

class KL_Consts {
  public:
    KL_Consts() = delete;

    static constexpr int NITROS_START = 0;  // nitro charges of a new player
    static constexpr std::string_view SELECTED_CAR = "SelectedPlayerCarIndex";
    static constexpr std::string_view NITOROS_COUNT = "nitros.count";
    static constexpr std::string_view LAST_SCENE = "last.scene";
    static constexpr std::string_view IS_LEVEL_NODE = "is.level.mode";
    static constexpr std::string_view IS_TUTORIAL_LEVEL = "is.tutorial.level";
    static constexpr std::string_view SOUND_VOLUME = "MasterVolume";
};

#pragma once
// The window sizes layouts are checked at: the default, a 4:3 window and full HD.
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace testsupport {

using WindowSize = std::pair<int, int>;

inline auto WindowSizes() {
    return ::testing::Values(WindowSize(1280, 720), WindowSize(800, 600), WindowSize(1920, 1080));
}

inline std::string WindowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

}  // namespace testsupport

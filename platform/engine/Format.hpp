#pragma once
// Numbers on labels: fixed-point "F0", "F1", "F2", rounded half away from zero, never "-0".
#include <string>
#include <string_view>

namespace engine {

std::string FormatFixed(double value, int decimals);
// `format` is "F0", "F1", "F2" (any "Fn" with n from 0 to 9); anything else falls back to "F2".
std::string FormatNumber(double value, std::string_view format);

}  // namespace engine

#pragma once
// Numbers on labels: fixed-point "F0", "F1", "F2", rounded half away from zero, never "-0"; and
// outside text made safe to print.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

std::string FormatFixed(double value, int decimals);
// `format` is "F0", "F1", "F2" (any "Fn" with n from 0 to 9); anything else falls back to "F2".
std::string FormatNumber(double value, std::string_view format);

// Text that came from outside (a script, a file, the environment, the command line), ready for a
// message: control bytes (and their UTF-8 C1 forms) shown as \xNN, so it cannot drive the
// terminal, and anything past maxBytes cut off with "..." and the whole length, so a huge value
// cannot flood the log.
constexpr size_t kPrintableMaxBytes = 200;
std::string Printable(std::string_view text, size_t maxBytes = kPrintableMaxBytes);

// What a file that is not a regular one is, for a message: "a named pipe", "a folder", ...
std::string_view FileTypeName(std::filesystem::file_type type);

}  // namespace engine

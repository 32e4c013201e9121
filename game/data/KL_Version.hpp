/*
 * Holds the version text as a compile-time constant; no object can be made.
 */
#pragma once
#include <string_view>

class KL_Version {
  public:
    KL_Version() = delete;
    static constexpr std::string_view version = "1.0.0";
};

#include "platform/engine/Format.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    long double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The product is exact in long double for the precisions labels use, so a tie is a true tie.
    long double s = std::fabs(static_cast<long double>(value)) * scale;
    if (s >= 9.0e18L) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        return buf;
    }
    long double whole = std::floor(s);
    uint64_t r = static_cast<uint64_t>(whole);
    if (s - whole >= 0.5L) ++r;
    std::string digits = std::to_string(r);
    if (decimals > 0) {
        if (digits.size() <= static_cast<size_t>(decimals))
            digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    }
    if (value < 0 && r != 0) digits.insert(0, "-");
    return digits;
}

std::string FormatNumber(double value, std::string_view format) {
    if (format.size() == 2 && (format[0] == 'F' || format[0] == 'f') && format[1] >= '0' && format[1] <= '9')
        return FormatFixed(value, format[1] - '0');
    return FormatFixed(value, 2);
}

}  // namespace engine

#include "platform/engine/Format.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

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
    // Build "-ddd.ff" back to front in a small buffer.
    char buf[48];
    int pos = sizeof buf;
    buf[--pos] = '\0';
    int produced = 0;
    do {
        if (decimals > 0 && produced == decimals) buf[--pos] = '.';
        buf[--pos] = static_cast<char>('0' + r % 10);
        r /= 10;
        ++produced;
    } while (r > 0 || produced <= decimals);
    if (value < 0 && std::string_view(buf + pos).find_first_not_of("0.") != std::string_view::npos)
        buf[--pos] = '-';
    return std::string(buf + pos);
}

std::string FormatNumber(double value, std::string_view format) {
    if (format.size() == 2 && (format[0] == 'F' || format[0] == 'f') && format[1] >= '0' && format[1] <= '9')
        return FormatFixed(value, format[1] - '0');
    return FormatFixed(value, 2);
}

}  // namespace engine

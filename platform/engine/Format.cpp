/*
 * Turns numbers and outside text into strings for labels and messages. FormatNumber reads the
 * number of decimals from a short format and hands over to FormatFixed, which rounds a scaled
 * integer and writes its digits itself. Printable shortens text first and escapes it afterwards,
 * so its limit counts input bytes and the result can be longer.
 */
#include "platform/engine/Format.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace engine {

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    // NaN and infinity must go before the conversion to an integer below, which is undefined for
    // them.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    long double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The product is exact in long double for the precisions labels use, so a tie is a true tie.
    long double s = std::fabs(static_cast<long double>(value)) * scale;
    // Below this bound the rounded value fits uint64_t; above it printf does the work. The largest
    // double has 309 digits before the point, so 400 bytes are enough.
    if (s >= 9.0e18L) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        return buf;
    }
    long double whole = std::floor(s);
    uint64_t r = static_cast<uint64_t>(whole);
    // 1.25 with one decimal scales to 12.5, whole is 12 and the tie goes up to 13, written as
    // "1.3".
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
        // Running on until produced exceeds decimals pads with zeros and leaves a digit before the
        // point: r = 5 with two decimals gives "0.05".
        ++produced;
    } while (r > 0 || produced <= decimals);
    // The sign depends on the rounded digits: with two decimals -0.004 gives "0.00" and -0.006
    // gives "-0.01".
    if (value < 0 && std::string_view(buf + pos).find_first_not_of("0.") != std::string_view::npos)
        buf[--pos] = '-';
    return std::string(buf + pos);
}

std::string FormatNumber(double value, std::string_view format) {
    if (format.size() == 2 && (format[0] == 'F' || format[0] == 'f') && format[1] >= '0' && format[1] <= '9')
        return FormatFixed(value, format[1] - '0');
    return FormatFixed(value, 2);
}

std::string_view FileTypeName(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::regular:
            return "a regular file";
        case file_type::directory:
            return "a folder";
        case file_type::fifo:
            return "a named pipe";
        case file_type::socket:
            return "a socket";
        case file_type::block:
        case file_type::character:
            return "a device";
        case file_type::symlink:
            return "a link";
        case file_type::not_found:
            return "missing";
        default:
            return "not a regular file";
    }
}

std::string Printable(std::string_view text, size_t maxBytes) {
    // Kept before the cut, because the suffix reports the full length.
    const size_t whole = text.size();
    if (whole > maxBytes) {
        // Cut at the start of a character, not inside one.
        size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
        // If a two-byte character sits at 199 and 200 and the limit is 200, the cut moves back to
        // 199 and drops it whole.
        text = text.substr(0, cut);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 32);
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for less
        // than 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            escape(c);
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080 to U+009F: terminals take these as controls too.
            escape(c);
            // Takes the second byte along, so c2 9b comes out as \xc2\x9b and the loop does not
            // see 9b again.
            escape(static_cast<unsigned char>(text[++i]));
        } else {
            out.push_back(text[i]);
        }
    }
    if (whole > maxBytes) out += "... (" + std::to_string(whole) + " bytes)";
    return out;
}

}  // namespace engine

/*
 * Turns the argument list into an Options value, or into one message about the first thing wrong
 * with it. ParseOptions walks the list once, taking an option's value from the element after it,
 * and passes numbers to ParseNumber, which accepts only text that is a number from end to end. A
 * rule that joins two options waits until the walk is done, so their order does not matter.
 */
#include "platform/app/Options.hpp"

#include <charconv>
#include <cmath>

#include "platform/app/InputScript.hpp"
#include "platform/engine/Format.hpp"

namespace app {
namespace {
// Returns true only if the whole string converts and fits T. Use out only after true: "12x" fails,
// yet the integer branch has by then stored 12.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // std::stod throws when there is no number or it is out of range; both become a plain
        // false.
        try {
            size_t used = 0;
            double v = std::stod(s, &used);
            // "1.5s" stops after 3 of 4 characters and is refused. std::stod also reads "inf" and
            // "nan", hence the finite check.
            if (used != s.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

const char* UsageText() {
    return "usage: traffic-racer [options]\n"
           "  --headless            no window or sound; frames of 1/60 s as fast as the machine runs\n"
           "  --data-dir DIR        where progress is stored (default: $XDG_DATA_HOME/traffic-racer)\n"
           "  --scene NAME|INDEX    start in this scene instead of the loading scene\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              seed the shared random generator\n"
           "  --input FILE          play a script of timed key, axis, tilt, click and quit events\n"
           "  --summary FILE|-      write a JSON summary at exit\n"
           "  --screenshot FILE     save the last frame as PNG (windowed only)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --help                this text\n";
}

// The first element is already read as an option, so args must not include the program name. A
// repeated option takes its last value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& m) -> std::optional<Options> {
        if (error) *error = m;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it again as an option. Leading dashes
        // are not looked at: "--scene --headless" asks for a scene named "--headless".
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only noted here; the walk goes on, so a bad option after it still fails.
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name or build index");
            o.scene = v;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || s <= 0)
                return fail("--seconds needs a positive number, got '" + engine::Printable(v) + "'");
            o.seconds = s;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n <= 0)
                return fail("--frames needs a positive whole number, got '" + engine::Printable(v) + "'");
            o.frames = n;
        } else if (a == "--seed") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n))
                return fail("--seed needs a whole number, got '" + engine::Printable(v) + "'");
            o.seed = n;
        } else if (a == "--input") {
            if (!value(v) || v.empty()) return fail("--input needs a file");
            o.inputFile = v;
        } else if (a == "--summary") {
            if (!value(v) || v.empty()) return fail("--summary needs a file or -");
            o.summaryFile = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshotFile = v;
        } else if (a == "--size") {
            int w = 0, h = 0;
            size_t x = std::string::npos;
            // Splits at the first 'x': "1280x720" gives 1280 and 720, while "800x600x2" leaves
            // "600x2", which is no number. The search must come before both substr calls, which
            // need a valid x.
            if (!value(v) || (x = v.find('x')) == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 320 || h < 240 || w > 8192 || h > 8192)
                return fail("--size needs WIDTHxHEIGHT, at least 320x240, got '" + engine::Printable(v) +
                            "'");
            o.width = w;
            o.height = h;
        } else {
            return fail("unknown option '" + engine::Printable(a) + "'");
        }
    }
    if (o.headless && !o.screenshotFile.empty()) return fail("--screenshot needs a window; drop --headless");
    return o;
}

}  // namespace app

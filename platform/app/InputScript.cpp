/*
 * Turns a text script into a list of timed events for the main loop. LoadInputScript reads the
 * file within a size limit and passes the text to ParseInputScript, which takes one event from
 * each line: a time, a verb and what the verb needs. The first bad line rejects the whole script,
 * with its number and text in the message. The result is sorted by time, as the loop that sends
 * the events needs.
 */
#include "platform/app/InputScript.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/engine/Format.hpp"

namespace app {
namespace {
// The file is read in binary mode, so "\r" is trimmed too; otherwise names from files with Windows
// line ends would keep it.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
// Accepts the string only when all of it is a number: "1.5x" leaves a character unused, "inf" and
// "nan" are not finite, and stod throws on text or a value out of range. After a false result, out
// may have changed.
bool ToNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
}  // namespace

std::optional<std::vector<ScriptEvent>> LoadInputScript(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptEvent>> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the input script '" + engine::Printable(file) + "'");
    // One byte more than the limit is requested, so a file that is too large shows itself without
    // being read whole.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends with eof and fail set, which is normal here; only bad means a read
    // error.
    if (in.bad()) return fail("cannot read the input script '" + engine::Printable(file) + "'");
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return fail(engine::Printable(file) + ": the input script is larger than " +
                    std::to_string(kMaxScriptBytes >> 20) + " MiB");
    auto parsed = ParseInputScript(text, error);
    if (!parsed && error) *error = engine::Printable(file) + ": " + *error;
    return parsed;
}

std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& text, std::string* error) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptEvent>> {
        if (error)
            *error =
                "line " + std::to_string(lineNo) + ": " + why + " ('" + engine::Printable(Trim(raw)) + "')";
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A "#" starts a comment anywhere in the line, so no name can contain one. Without it find
        // gives npos and the whole line is kept.
        std::string line = raw.substr(0, raw.find('#'));
        line = Trim(line);
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string timeText, verb;
        ls >> timeText >> verb;
        ScriptEvent e;
        e.line = lineNo;
        if (!ToNumber(timeText, e.time) || e.time < 0) return fail("the time must be a number of seconds");
        std::string rest;
        // The rest is taken as a line and not as a word, since key and object names may contain
        // spaces.
        std::getline(ls, rest);
        rest = Trim(rest);
        if (verb == "key") {
            std::istringstream rs(rest);
            std::string dir;
            rs >> dir;
            std::string key;
            std::getline(rs, key);
            key = Trim(key);
            if (dir != "down" && dir != "up") return fail("key needs 'down' or 'up'");
            if (key.empty()) return fail("key needs a key name");
            e.kind = dir == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.name = key;
        } else if (verb == "axis") {
            // The value is the last word, so the name may have spaces: "axis Steer Left 0.5" gives
            // "Steer Left" and 0.5. A single word has no separator and is refused.
            size_t sp = rest.find_last_of(" \t");
            if (sp == std::string::npos) return fail("axis needs a name and a value");
            double v = 0;
            // Checked as a double first: turning one beyond the float's range into a float is undefined.
            if (!ToNumber(Trim(rest.substr(sp + 1)), v) || std::fabs(v) > std::numeric_limits<float>::max())
                return fail("axis value must be a number a float can hold");
            e.kind = ScriptEvent::Kind::Axis;
            e.name = Trim(rest.substr(0, sp));
            e.value = static_cast<float>(v);
        } else if (verb == "tilt") {
            double v = 0;
            if (!ToNumber(rest, v) || v < -1 || v > 1) return fail("tilt needs a value from -1 to 1");
            e.kind = ScriptEvent::Kind::Tilt;
            e.value = static_cast<float>(v);
        } else if (verb == "click") {
            if (rest.empty()) return fail("click needs an object name");
            e.kind = ScriptEvent::Kind::Click;
            e.name = rest;
        } else if (verb == "quit") {
            if (!rest.empty()) return fail("quit takes nothing after it");
            e.kind = ScriptEvent::Kind::Quit;
        } else {
            return fail("unknown event '" + engine::Printable(verb) + "'");
        }
        // Checked before adding, so a script with exactly the maximum number of events is
        // accepted.
        if (events.size() >= kMaxScriptEvents)
            return fail("more than " + std::to_string(kMaxScriptEvents) + " events in one script");
        events.push_back(e);
    }
    // Lines may stand in any order. The stable sort keeps events of equal time in file order, so a
    // key's down and up at the same second stay that way round.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return events;
}

}  // namespace app

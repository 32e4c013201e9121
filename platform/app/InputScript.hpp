#pragma once
// A script of timed input events, one a line, at seconds of unscaled time since start:
//   <t> key down|up <key name>     e.g. "1.5 key down Up", "2 key up Left Shift"
//   <t> axis <axis name> <value>
//   <t> tilt <value -1..1>
//   <t> click <object name>
//   <t> quit
// '#' starts a comment; blank lines are skipped.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, Axis, Tilt, Click, Quit };
    double time = 0;
    Kind kind = Kind::Quit;
    std::string name;  // key, axis or object name
    float value = 0;
    int line = 0;
};

// Events sorted by time (stable); on a malformed line returns nullopt with "line N: reason".
std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& text, std::string* error);

}  // namespace app

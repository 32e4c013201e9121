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
#include <string_view>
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

// A script is refused past these sizes: nothing sensible needs more, and reading on would only
// eat memory (think of --input /dev/zero).
constexpr size_t kMaxScriptBytes = 4 << 20;
constexpr size_t kMaxScriptEvents = 100'000;

// Events sorted by time (stable); on a malformed line returns nullopt with "line N: reason".
// Text from the script is shown with control bytes escaped, so it cannot drive the terminal.
std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& text, std::string* error);
// Reads and parses the script in file, reading no more than kMaxScriptBytes.
std::optional<std::vector<ScriptEvent>> LoadInputScript(const std::string& file, std::string* error);

}  // namespace app

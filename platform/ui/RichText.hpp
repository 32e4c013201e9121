#pragma once
// The markup labels accept: <color=#RRGGBB>..</color>, <color=#RRGGBBAA>..</color>, a few colour
// names (<color=red>), <b>..</b> (bold face), and <i>, <size=N> (accepted, drawn plainly). Tags
// nest; a tag without its partner, or one that doesn't parse, is shown as typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"

namespace ui {

struct TextRun {
    std::string text;
    engine::Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs of one colour and face; neighbours with the same look merge.
std::vector<TextRun> ParseRichText(std::string_view text, engine::Color base, bool baseBold = false);
// The characters that would be shown.
std::string StripRichText(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name.
std::optional<engine::Color> ParseColor(std::string_view value);

}  // namespace ui

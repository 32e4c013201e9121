/*
 * Turns label markup into runs of one colour and weight. ParseRichText works in two passes: it
 * collects the tags ReadTag recognises and pairs them with a stack, then walks the text again,
 * where paired tags change a colour stack and a bold depth and the rest is copied out as literal
 * text. StripRichText goes through the same parser, so its result agrees with the runs. No state
 * is kept between calls.
 */
#include "platform/ui/RichText.hpp"

#include <cctype>

namespace ui {

using engine::Color;

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
    size_t begin = 0, end = 0;  // byte range of the tag in the source
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Color color;
    // Index of the matching tag in the tag list. While it is -1 the tag is unpaired and its
    // characters stay in the text.
    int partner = -1;
};

// Reads a tag starting at text[i] == '<'; false when it is not one we know.
bool ReadTag(std::string_view text, size_t i, Tag& tag) {
    // The body runs to the first '>', so in "a < b <b>" the first '<' yields the unknown name " b
    // <b" and is refused. The caller then moves on one character and still finds the real <b>.
    size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(i + 1, close - i - 1);
    tag.begin = i;
    tag.end = close + 1;
    tag.closing = !body.empty() && body[0] == '/';
    if (tag.closing) body.remove_prefix(1);
    auto nameEnd = body.find('=');
    std::string_view name = body.substr(0, nameEnd);
    std::string_view value =
        nameEnd == std::string_view::npos ? std::string_view{} : body.substr(nameEnd + 1);
    if (tag.closing && nameEnd != std::string_view::npos) return false;
    if (name == "b" || name == "i") {
        if (nameEnd != std::string_view::npos) return false;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return true;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        if (tag.closing) return true;
        // Quotes come off only as a matching pair; the length test keeps a single quote character
        // from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        auto c = ParseColor(value);
        if (!c) return false;
        tag.color = *c;
        return true;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) return true;
        if (value.empty()) return false;
        // The number is checked but not stored: "20" is accepted, while "20px" or "-5" leaves the
        // tag as literal text.
        for (char ch : value)
            if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != '.') return false;
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        // Alpha starts at 255 so the six-digit form is opaque: "#FF8000" gives 255, 128, 0, 255.
        int bytes[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < (v.size() - 1) / 2; ++k) {
            int hi = Hex(v[1 + 2 * k]), lo = Hex(v[2 + 2 * k]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[k] = hi * 16 + lo;
        }
        return Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    }
    struct Named {
        const char* name;
        Color c;
    };
    static const Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},        {"orange", {1, 0.647f, 0, 1}},
        {"cyan", {0, 1, 1, 1}},          {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
    };
    // The match is exact and case-sensitive, so "Red" is not found.
    for (auto& n : kNames)
        if (v == n.name) return n.c;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool baseBold) {
    // Pass 1: find the tags and pair them up like brackets.
    std::vector<Tag> tags;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Tag t;
        if (ReadTag(text, i, t)) {
            tags.push_back(t);
            // The loop's ++i then lands on the first character after the tag.
            i = t.end - 1;
        }
    }
    // Indices of tags still waiting for a partner, innermost last. A closing tag pairs only with
    // the innermost one: in "<b><i>x</b></i>" the </b> meets <i> and stays unpaired, </i> then
    // pairs, and the text shown is "<b>x</b>".
    std::vector<int> open;
    for (int k = 0; k < static_cast<int>(tags.size()); ++k) {
        if (!tags[k].closing) {
            open.push_back(k);
        } else if (!open.empty() && tags[open.back()].kind == tags[k].kind) {
            tags[k].partner = open.back();
            tags[open.back()].partner = k;
            open.pop_back();
        }
    }

    // Pass 2: walk the text; paired tags change the look, everything else is literal.
    std::vector<TextRun> runs;
    // The base colour stays at the bottom: only paired tags push and pop, so back() is valid
    // throughout.
    std::vector<Color> colors{base};
    int boldDepth = 0;
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        bool b = baseBold || boldDepth > 0;
        if (!runs.empty() && runs.back().color == colors.back() && runs.back().bold == b)
            runs.back().text.append(s);
        else
            runs.push_back({std::string(s), colors.back(), b});
    };
    size_t pos = 0;
    for (auto& t : tags) {
        // pos is not advanced here, so the unpaired tag goes out with the next literal stretch.
        if (t.partner < 0) continue;
        emit(text.substr(pos, t.begin - pos));
        pos = t.end;
        if (t.kind == TagKind::Color) {
            if (t.closing)
                colors.pop_back();
            else
                colors.push_back(t.color);
        } else if (t.kind == TagKind::Bold) {
            // A depth, not a flag, so the inner </b> of nested bold tags doesn't end the outer
            // one.
            boldDepth += t.closing ? -1 : 1;
        }
    }
    emit(text.substr(pos));
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& r : ParseRichText(text, Color::White())) out += r.text;
    return out;
}

}  // namespace ui

/*
 * Turns a label's marked-up string into lines of runs, each run holding text of one colour, size
 * and weight. Parse scans once from left to right and keeps a stack of styles: an opening tag
 * pushes a changed copy of the top style, a closing tag pops it. Characters gather in a buffer
 * that is emitted as a run whenever the style or the line is about to change. ReadTag decides what
 * counts as a tag, and ParseColor reads colour values.
 */
#include "platform/present/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine::present {
namespace {

using ui::Color;

struct Named {
    std::string_view name;
    Color color;
};

constexpr std::array kNamed{
    Named{"black", Color::FromBytes(0, 0, 0)},           Named{"white", Color::FromBytes(255, 255, 255)},
    Named{"red", Color::FromBytes(255, 0, 0)},           Named{"green", Color::FromBytes(0, 128, 0)},
    Named{"lime", Color::FromBytes(0, 255, 0)},          Named{"blue", Color::FromBytes(0, 0, 255)},
    Named{"yellow", Color::FromBytes(255, 255, 0)},      Named{"cyan", Color::FromBytes(0, 255, 255)},
    Named{"aqua", Color::FromBytes(0, 255, 255)},        Named{"magenta", Color::FromBytes(255, 0, 255)},
    Named{"fuchsia", Color::FromBytes(255, 0, 255)},     Named{"orange", Color::FromBytes(255, 165, 0)},
    Named{"grey", Color::FromBytes(128, 128, 128)},      Named{"gray", Color::FromBytes(128, 128, 128)},
    Named{"brown", Color::FromBytes(165, 42, 42)},       Named{"purple", Color::FromBytes(128, 0, 128)},
    Named{"silver", Color::FromBytes(192, 192, 192)},    Named{"navy", Color::FromBytes(0, 0, 128)},
    Named{"maroon", Color::FromBytes(128, 0, 0)},        Named{"olive", Color::FromBytes(128, 128, 0)},
    Named{"teal", Color::FromBytes(0, 128, 128)},        Named{"darkblue", Color::FromBytes(0, 0, 160)},
    Named{"lightblue", Color::FromBytes(173, 216, 230)},
};

int HexDigit(char c) {
    // Accepts both letter cases. The cast matters because tolower is undefined for a negative
    // char, which bytes above 127 can be.
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from matching itself as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A complete style rather than a change to one, so popping the stack restores all three values at
// once.
struct Style {
    Color color;
    float size;
    bool bold;
};

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    TagKind kind;
    bool closing;
    // Points into the text given to Parse, so a Tag must not outlive it.
    std::string_view value;
};

// A known tag between '<' and '>', else nothing (the text is shown as written).
std::optional<Tag> ReadTag(std::string_view inner) {
    Tag tag{TagKind::Bold, false, {}};
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    // Without '=' the find gives npos and the name is the whole inner text, which leaves the value
    // empty.
    std::string_view name = inner.substr(0, inner.find('='));
    if (name.size() < inner.size()) tag.value = Unquote(inner.substr(name.size() + 1));
    if (name == "b") tag.kind = TagKind::Bold;
    else if (name == "i") tag.kind = TagKind::Italic;
    else if (name == "color") tag.kind = TagKind::Color;
    else if (name == "size") tag.kind = TagKind::Size;
    else return std::nullopt;
    if (!tag.closing && (tag.kind == TagKind::Color || tag.kind == TagKind::Size) && tag.value.empty())
        return std::nullopt;
    return tag;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        int digits[8] = {};
        // Must come before the loop, since it also keeps the writes within the eight digits.
        if (v.size() != 3 && v.size() != 6 && v.size() != 8) return std::nullopt;
        for (size_t i = 0; i < v.size(); ++i)
            if ((digits[i] = HexDigit(v[i])) < 0) return std::nullopt;
        // Times 17 doubles a digit: #F80 gives 255, 136, 0, the same as #FF8800.
        if (v.size() == 3)
            return Color::FromBytes(static_cast<uint8_t>(digits[0] * 17), static_cast<uint8_t>(digits[1] * 17),
                                    static_cast<uint8_t>(digits[2] * 17));
        auto byte = [&](int i) { return static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]); };
        return Color::FromBytes(byte(0), byte(1), byte(2), v.size() == 8 ? byte(3) : 255);
    }
    // Names match exactly, so "Red" is not found.
    for (const Named& n : kNamed)
        if (n.name == v) return n.color;
    return std::nullopt;
}

std::vector<TextLine> RichText::Parse(std::string_view text, Color color, float size, bool bold, bool rich) {
    // Starts with one line so that lines.back() is valid; empty text gives one empty line.
    std::vector<TextLine> lines(1);
    std::vector<Style> stack{{color, size, bold}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        const Style& s = stack.back();
        lines.back().push_back({std::move(pending), s.color, s.size, s.bold});
        pending.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            // The run must be emitted before the new line is added, or it would land there.
            flush();
            lines.emplace_back();
            continue;
        }
        if (rich && c == '<') {
            // When no tag is recognised, only the '<' is taken as text and the scan goes on behind
            // it, so "<x<b>" shows "<x" and then turns bold.
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto tag = ReadTag(text.substr(i + 1, close - i - 1))) {
                    flush();
                    if (tag->closing) {
                        // The base style stays, so a stray closing tag leaves stack.back() valid.
                        if (stack.size() > 1) stack.pop_back();
                    } else {
                        Style s = stack.back();
                        switch (tag->kind) {
                            case TagKind::Bold:
                                s.bold = true;
                                break;
                            case TagKind::Italic:
                                break;  // no oblique face: shown upright
                            case TagKind::Color:
                                // The label's own alpha multiplies in, so a half-faded label fades
                                // its coloured words too. An unreadable colour keeps the current
                                // one, and the tag is still hidden.
                                if (auto parsed = ParseColor(tag->value))
                                    s.color = {parsed->r, parsed->g, parsed->b, parsed->a * color.a};
                                break;
                            case TagKind::Size: {
                                float n = 0;
                                auto [p, ec] =
                                    std::from_chars(tag->value.data(), tag->value.data() + tag->value.size(), n);
                                if (ec == std::errc() && n > 0) s.size = n;
                                break;
                            }
                        }
                        // Pushed even if nothing changed, as for italic, so that the closing tag
                        // has an entry of its own to pop.
                        stack.push_back(s);
                    }
                    i = close;
                    continue;
                }
            }
        }
        // Dropped so that "\r\n" breaks a line just as "\n" does.
        if (c != '\r') pending.push_back(c);
    }
    flush();
    return lines;
}

}  // namespace engine::present

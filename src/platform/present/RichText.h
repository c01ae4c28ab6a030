#pragma once
// The rich-text subset of labels, parsed into lines of styled runs: <b>, <i>, <color=#RRGGBB[AA]> or
// <color=name>, <size=N>, each closed by its </tag> (an unclosed tag lasts to the end). Anything else
// in angle brackets is text, as Text::StripRichText has it, so widths and drawing agree.

#include "platform/ui/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::present {

struct TextRun {
    std::string text;
    ui::Color color;
    float size{14};  // canvas units
    bool bold{false};
};

using TextLine = std::vector<TextRun>;

class RichText {
public:
    // Lines split at '\n'; a line may be empty. With rich off the whole text is one style.
    static std::vector<TextLine> Parse(std::string_view text, ui::Color color, float size, bool bold, bool rich);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name the engine knows ("red", "white", ...).
    static std::optional<ui::Color> ParseColor(std::string_view value);
};

}  // namespace engine::present

/*
 * Checks how markup text is split into lines of styled runs and how colour words are read.
 * Describe flattens the parsed lines into one string, so each table row compares text, colour,
 * size and weight at once. The expected strings rest on the base style handed to Parse: white,
 * size 20, not bold.
 */
#include "platform/present/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::present::RichText;
using engine::present::TextLine;
using engine::ui::Color;

std::string Describe(const std::vector<TextLine>& lines) {
    // Adding 0.5 before the cast rounds to the nearest byte, so a product such as 127.99 gives
    // 128, not 127.
    auto byte = [](float v) { return std::to_string(static_cast<int>(v * 255 + 0.5f)); };
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes before each line but the first, so text ending in a newline shows as
        // a trailing " | " with an empty last line.
        if (i) out += " | ";
        for (const auto& run : lines[i])
            out += "[" + run.text + " " + byte(run.color.r) + "," + byte(run.color.g) + "," + byte(run.color.b) + " " +
                   std::to_string(static_cast<int>(run.size)) + (run.bold ? " b" : "") + "]";
    }
    return out;
}

TEST(RichText, TagsGiveStyledRunsAndUnknownTagsStayText) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "[plain 255,255,255 20]"},
        {"<color=#FF0000>rojo</color> x", "[rojo 255,0,0 20][ x 255,255,255 20]"},
        {"<color=red>a</color><color=#0f0>b</color>", "[a 255,0,0 20][b 0,255,0 20]"},
        {"<b>Ga<size=40>nó</size></b>!", "[Ga 255,255,255 20 b][nó 255,255,255 40 b][! 255,255,255 20]"},
        {"a\n<b>b</b>\n", "[a 255,255,255 20] | [b 255,255,255 20 b] | "},
        {"1 < 2 <u>x</u>", "[1 < 2 <u>x</u> 255,255,255 20]"},
        {"<color=nope>x</color>", "[x 255,255,255 20]"},  // a colour it cannot read keeps the current one
        {"<size=abc>x</size>", "[x 255,255,255 20]"},
        {"<b>open", "[open 255,255,255 20 b]"},   // unclosed: to the end
        {"</b>stray", "[stray 255,255,255 20]"},  // a stray close changes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(RichText::Parse(c.text, engine::ui::kWhite, 20, false, true)), c.expected) << c.text;
    EXPECT_EQ(Describe(RichText::Parse("<b>x</b>", engine::ui::kWhite, 20, false, false)), "[<b>x</b> 255,255,255 20]");
}

TEST(RichText, ColourValues) {
    // Eight digits carry alpha last (0x80 is 128); three digits are each doubled, so "a" becomes
    // 0xaa.
    EXPECT_EQ(RichText::ParseColor("#00000080"), Color::FromBytes(0, 0, 0, 128));
    EXPECT_EQ(RichText::ParseColor("#abc"), Color::FromBytes(0xaa, 0xbb, 0xcc));
    EXPECT_EQ(RichText::ParseColor("yellow"), Color::FromBytes(255, 255, 0));
    // Names are case-sensitive: "red" works in the table above, "Red" is refused.
    for (const char* bad : {"#12", "#12345", "#GGGGGG", "", "#", "Red"}) EXPECT_FALSE(RichText::ParseColor(bad)) << bad;
}

}  // namespace

/*
 * Checks UTF-8 and UTF-16 conversion, upper casing, cutting by code point and the Regex wrapper.
 * Non-ASCII text is spelled as byte escapes, so the expected values do not depend on the encoding
 * of the source. Broken input makes the conversions return no value, whereas Regex reports trouble
 * through its Status. The last test joins both halves, requiring IsWhiteSpace and "\s" to agree.
 */
#include "platform/text/Regex.h"
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::text {
namespace {

// Holds one sequence of each UTF-8 length, one to four bytes: 10 bytes but 4 code points.
const std::string kMixed = "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, n with tilde, euro sign, an emoji

TEST(Unicode, Utf16LeRoundTrip) {
    // Each unit is stored low byte first. The emoji, U+1F600, needs a surrogate pair: less 0x10000
    // it is 0xF600, whose upper ten bits give D83D and lower ten DE00.
    const std::vector<std::uint8_t> expected = {'a', 0, 0xF1, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};
    auto bytes = Utf8ToUtf16Le(kMixed);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, expected);
    EXPECT_EQ(Utf16LeToUtf8(*bytes), kMixed);
    // Empty text converts successfully to no bytes, which differs from the missing value of a
    // failure.
    EXPECT_EQ(Utf8ToUtf16Le(""), std::vector<std::uint8_t>{});
}

TEST(Unicode, InvalidInputIsReported) {
    for (std::string bad : {std::string("\xC3"), std::string("a\xFF"), std::string("\xC0\xAF"),
                            std::string("\xED\xA0\x80")})  // truncated, invalid byte, overlong, surrogate
        EXPECT_FALSE(Utf8ToUtf16Le(bad)) << bad.size();
    // Three bytes cannot be split into 16-bit units.
    const std::vector<std::uint8_t> odd = {'a', 0, 'b'};
    const std::vector<std::uint8_t> loneLead = {0x3D, 0xD8, 'a', 0};
    const std::vector<std::uint8_t> loneTrail = {0x00, 0xDE};
    EXPECT_FALSE(Utf16LeToUtf8(odd));
    EXPECT_FALSE(Utf16LeToUtf8(loneLead));
    EXPECT_FALSE(Utf16LeToUtf8(loneTrail));
}

TEST(Unicode, UpperCase) {
    EXPECT_EQ(ToUpper("junio"), "JUNIO");
    // Upper casing can change the number of letters, as sharp s becomes SS. The literal is split
    // because "e" would otherwise be read as part of the hex escape.
    EXPECT_EQ(ToUpper("a\xC3\xB1o stra\xC3\x9F"
                      "e"),
              "A\xC3\x91O STRASSE");
    // Unlike the conversions, ToUpper does not fail on a bad byte but writes U+FFFD in its place.
    EXPECT_EQ(ToUpper("a\xFF"), "A\xEF\xBF\xBD");
}

TEST(Unicode, CutsByCodePoint) {
    EXPECT_EQ(CodePointLength(kMixed), 4u);
    EXPECT_EQ(SubstringByCodePoints(kMixed, 1, 2), "\xC3\xB1\xE2\x82\xAC");
    EXPECT_EQ(SubstringByCodePoints(kMixed, 3), "\xF0\x9F\x98\x80");
    // A count past the end is cut to what remains, and a start past the end gives an empty string.
    EXPECT_EQ(SubstringByCodePoints(kMixed, 0, 100), kMixed);
    EXPECT_EQ(SubstringByCodePoints(kMixed, 10, 1), "");
    // A broken sequence counts as one code point and is never split further.
    EXPECT_EQ(CodePointLength("a\xFF"
                              "b"),
              3u);
    EXPECT_EQ(SubstringByCodePoints("a\xE2\x82"
                                    "b",
                                    1, 1),
              "\xE2\x82");
}

const char* kEmailPattern = R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)";

TEST(Regex, UnicodeWordCharactersAndReplace) {
    Regex email(kEmailPattern);
    ASSERT_TRUE(email.IsValid());
    EXPECT_EQ(email.Search("jos\xC3\xA9@correo.com.py"), Regex::Status::Match);
    // Search looks anywhere in the text, but the pattern needs a word character before the "@".
    EXPECT_EQ(email.Search("@correo.com"), Regex::Status::NoMatch);
    auto removed = email.ReplaceAll("ana@mail.com y algo", "");
    EXPECT_EQ(removed.status, Regex::Status::Match);
    EXPECT_EQ(removed.text, " y algo");
    auto all = email.FindAll("\xC3\xB1 a@b.co, c@d.org");
    ASSERT_EQ(all.matches.size(), 2u);
    // The two-byte letter and the space come first, hence 3.
    EXPECT_EQ(all.matches[0].offset, 3u);  // a byte offset in the UTF-8 text
    EXPECT_EQ(all.matches[1].text, "c@d.org");
}

TEST(Regex, MatchLimitIsAnErrorNotANoMatch) {
    Regex::Options options;
    options.timeLimit = 5;
    // The 31 gaps between the 32 letters can each split the group or not, about 2^31 ways to try
    // before the final "b" rules out "$".
    Regex catastrophic("(a+)+$", options);
    const std::string text = std::string(32, 'a') + "b";
    EXPECT_EQ(catastrophic.Search(text), Regex::Status::Error);
    EXPECT_EQ(catastrophic.FindAll(text).status, Regex::Status::Error);
    auto replaced = catastrophic.ReplaceAll(text, "");
    EXPECT_EQ(replaced.status, Regex::Status::Error);
    // On an error the text comes back unchanged, not partly replaced.
    EXPECT_EQ(replaced.text, text);
}

TEST(Regex, BadPatternIsAnError) {
    // A bad pattern leaves an object that can still be called, and its searches report Error.
    Regex bad("(");
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.CompileError().empty());
    EXPECT_EQ(bad.Search("x"), Regex::Status::Error);
}

}  // namespace
}  // namespace engine::text

namespace {

// White space is what the regular expressions' "\s" finds, over every code point there is.
TEST(Unicode, WhiteSpaceIsWhatTheRegularExpressionsSpaceFinds) {
    std::string all;
    std::vector<char32_t> points;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::size_t at = all.size();
        if (c < 0x80) {
            // Encoded by hand so that NextCodePoint is checked against independent bytes. U+00A0,
            // for example, becomes C2 A0.
            all += static_cast<char>(c);
        } else if (c < 0x800) {
            all += static_cast<char>(0xC0 | (c >> 6));
            all += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            all += static_cast<char>(0xE0 | (c >> 12));
            all += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            all += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            all += static_cast<char>(0xF0 | (c >> 18));
            all += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            all += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            all += static_cast<char>(0x80 | (c & 0x3F));
        }
        std::size_t next = at;
        // ASSERT stops at the first mismatch instead of reporting up to a million.
        ASSERT_EQ(engine::text::NextCodePoint(all, next), c);
        ASSERT_EQ(next, all.size());
        if (engine::text::IsWhiteSpace(c)) points.push_back(c);
    }
    engine::text::Regex::Options unlimited;
    // The text is about 4.4 million bytes, so the scan runs with the limit set to 0.
    unlimited.timeLimit = 0;
    const auto found = engine::text::Regex(R"(\s)", unlimited).FindAll(all);
    ASSERT_EQ(found.status, engine::text::Regex::Status::Match);
    std::vector<char32_t> matched;
    for (const auto& m : found.matches) {
        std::size_t at = 0;
        matched.push_back(engine::text::NextCodePoint(m.text, at));
    }
    // Both lists are in ascending order, as the text was built that way, so they compare directly.
    EXPECT_EQ(matched, points);
    EXPECT_GE(points.size(), 25u);  // tab to carriage return, space, no-break space, the wide spaces...
}

}  // namespace

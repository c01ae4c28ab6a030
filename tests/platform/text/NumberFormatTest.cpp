#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::text {
namespace {

const Culture& inv = Culture::Invariant();
const Culture& es = Culture::SpanishSpain();

struct DoubleCase {
    double value;
    const char* format;
    const Culture* culture;
    const char* expected;
};

TEST(NumberFormat, DoublesInBothCultures) {
    const DoubleCase cases[] = {
        // Standard formats: midpoints away from zero, groups, negatives.
        {0.125, "N2", &inv, "0.13"},
        {-0.125, "N2", &inv, "-0.13"},
        {0.125, "N2", &es, "0,13"},
        {1234567.891, "N2", &inv, "1,234,567.89"},
        {1234567.891, "N2", &es, "1.234.567,89"},
        {-1234.5, "N2", &inv, "-1,234.50"},
        {2.5, "N0", &inv, "3"},
        {-2.5, "N0", &inv, "-3"},
        {1.005, "N2", &inv, "1.01"},  // just below the midpoint in binary, but cut to 15 digits first
        {999999.5, "N0", &es, "1.000.000"},
        {1234.5678, "N3", &inv, "1,234.568"},
        {0.0, "N2", &inv, "0.00"},
        {1.25, "N2", &es, "1,25"},
        {1234.5, "F1", &es, "1234,5"},
        {0.5, "P0", &inv, "50 %"},
        {0.1234, "P1", &es, "12,3 %"},
        {1234.5, "E2", &inv, "1.23E+003"},
        {1234.5, "e3", &es, "1,235e+003"},
        {1234.5, "G3", &inv, "1.23E+03"},
        // Empty pattern: the general form of 15 significant digits.
        {1234.5, "", &inv, "1234.5"},
        {1234.5, "", &es, "1234,5"},
        {0.1 + 0.2, "", &inv, "0.3"},
        {1.0 / 3, "", &inv, "0.333333333333333"},
        {1234567890123456789.0, "", &inv, "1.23456789012346E+18"},
        {1e15, "", &inv, "1E+15"},
        {123456789012345.0, "", &inv, "123456789012345"},
        {1e-5, "", &inv, "1E-05"},
        {0.0001, "", &inv, "0.0001"},
        {-7.0, "", &inv, "-7"},
        // Custom patterns.
        {5, "0,0", &inv, "05"},
        {5, "0,0", &es, "05"},
        {1234567, "0,0", &inv, "1,234,567"},
        {1234567, "0,0", &es, "1.234.567"},
        {0, "0,0", &inv, "00"},
        {1234.5, "#,##0.00", &inv, "1,234.50"},
        {1234.5, "#,##0.00", &es, "1.234,50"},
        {0.5, "#,##0.00", &inv, "0.50"},
        {-1234.567, "#,##0.00", &inv, "-1,234.57"},
        {3.14159, "0.00", &inv, "3.14"},
        {1.005, "0.00", &inv, "1.01"},  // custom patterns see 15 significant digits
        {0.5, "0", &inv, "1"},
        {0, "#", &inv, ""},
        {123, "#", &inv, "123"},
        {12.3, "#.##", &inv, "12.3"},
        {12, "#.##", &inv, "12"},
        {1234, "0.00;(0.00);'zero'", &inv, "1234.00"},
        {-1234, "0.00;(0.00);'zero'", &inv, "(1234.00)"},
        {0, "0.00;(0.00);'zero'", &inv, "zero"},
        {-0.001, "0.00;(0.00);'zero'", &inv, "zero"},  // rounds to zero: the zero section
        {-5, "#;;'z'", &inv, "-5"},                    // empty negative section: the first one, with sign
        {0, "#;;'z'", &inv, "z"},
        {0.25, "0%", &inv, "25%"},
        {1234567, "#,##0,,", &inv, "1"},
        {1234567890, "#,##0,,", &es, "1.235"},
        {42, "'Total: '0", &inv, "Total: 42"},
        {42, "\"Gs \"#,##0", &inv, "Gs 42"},
        {42, "\\#0", &inv, "#42"},
        {1234.5, "0.0E+00", &inv, "1.2E+03"},
        {0.00012, "0.0e0", &inv, "1.2e-4"},
        {1234.5, "'Gs.' #,##0", &es, "Gs. 1.235"},
        // Not finite.
        {std::numeric_limits<double>::quiet_NaN(), "N2", &inv, "NaN"},
        {-std::numeric_limits<double>::infinity(), "0,0", &inv, "-Infinity"},
        {std::numeric_limits<double>::infinity(), "N2", &es, "Infinito"},
        {-std::numeric_limits<double>::infinity(), "", &es, "-Infinito"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format, *c.culture), c.expected)
            << c.value << " with \"" << c.format << "\" in \"" << c.culture->Name() << "\"";
    }
}

struct IntegerCase {
    long long value;
    const char* format;
    const Culture* culture;
    const char* expected;
};

TEST(NumberFormat, Integers) {
    const IntegerCase cases[] = {
        {5, "", &inv, "5"},
        {-1234567, "N0", &es, "-1.234.567"},
        {1234, "N2", &inv, "1,234.00"},
        {-7, "D3", &inv, "-007"},
        {255, "X", &inv, "FF"},
        {255, "x4", &inv, "00ff"},
        {-1, "X", &inv, "FFFFFFFFFFFFFFFF"},  // a long long is 64 bits wide
        {-1234, "x", &inv, "fffffffffffffb2e"},
        {1234567, "0,0", &es, "1.234.567"},
        {9223372036854775807LL, "#,##0", &inv, "9,223,372,036,854,775,807"},
        {std::numeric_limits<long long>::min(), "", &inv, "-9223372036854775808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format, *c.culture), c.expected) << c.value << " with \"" << c.format << "\"";
    // Other integer types pick the integer rules too.
    EXPECT_EQ(FormatNumber(std::int64_t{1234567}, "N0", inv), "1,234,567");
    EXPECT_EQ(FormatNumber(5, "0,0", es), "05");
    EXPECT_EQ(FormatNumber(255u, "X", inv), "FF");
    // "X" writes the two's complement in the width of the value's own type.
    EXPECT_EQ(FormatNumber(-1, "X", inv), "FFFFFFFF");
    EXPECT_EQ(FormatNumber(std::int64_t{-1}, "X", inv), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(FormatNumber(std::int16_t{-2}, "X", inv), "FFFE");
    EXPECT_EQ(FormatNumber(std::int64_t{-1234567}, "x4", inv), "ffffffffffed2979");
}

// What the wallet and the prize texts show: amounts that round to zero have no minus, binary noise
// never reaches a cent, and Spanish money and percentages put an ordinary space before the symbol.
TEST(NumberFormat, MoneyTexts) {
    const DoubleCase cases[] = {
        {-0.0, "N2", &es, "0,00"},
        {-0.0, "", &inv, "0"},
        {-0.001, "N2", &es, "0,00"},
        {-0.004, "C", &es, "0,00 \xE2\x82\xAC"},
        {-0.0, "C", &inv,
         "\xC2\xA4"
         "0.00"},
        {-0.004, "P0", &inv, "0 %"},
        {-0.4, "N0", &inv, "0"},
        {-0.001, "#,##0.00", &es, "0,00"},
        {-1234.567, "#,##0,,", &inv, "0"},
        {-0.005, "N2", &inv, "-0.01"},  // a midpoint still rounds away from zero
        {0.015, "C", &inv,
         "\xC2\xA4"
         "0.02"},
        {2.675, "F2", &inv, "2.68"},
        {0.1 + 0.2, "N17", &inv, "0.30000000000000000"},
        {1234.5, "C", &es, "1.234,50 \xE2\x82\xAC"},
        {-1234.5, "C", &es, "-1.234,50 \xE2\x82\xAC"},
        {-1234.5, "C", &inv,
         "(\xC2\xA4"
         "1,234.50)"},
        {-0.5, "P", &es, "-50,00 %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format, *c.culture), c.expected)
            << c.value << " with \"" << c.format << "\" in \"" << c.culture->Name() << "\"";
    }
}

// "R" and the general formats asked for more than 15 digits are the only ones that see 17 (a float's 9).
TEST(NumberFormat, RoundTripAndWideGeneral) {
    EXPECT_EQ(FormatNumber(0.1 + 0.2, "R", inv), "0.30000000000000004");
    EXPECT_EQ(FormatNumber(0.1, "R", inv), "0.1");
    EXPECT_EQ(FormatNumber(1.0 / 3, "R", es), "0,33333333333333331");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::denorm_min(), "R", inv), "4.94065645841247E-324");
    // 17 digits are needed here, so 17 integer digits still come without an exponent.
    EXPECT_EQ(FormatNumber(std::bit_cast<double>(0xC3609091682CAF07ULL), "R", inv), "-37300430558296120");
    EXPECT_EQ(FormatNumber(0.1 + 0.2, "G17", inv), "0.30000000000000004");
    EXPECT_EQ(FormatNumber(0.1 + 0.2, "G15", inv), "0.3");
    EXPECT_EQ(FormatNumber(1.0 / 3, "E16", inv), "3.3333333333333331E-001");
    EXPECT_EQ(FormatNumber(0.1f, "R", inv), "0.1");
    EXPECT_EQ(FormatNumber(1.2345678f, "R", inv), "1.23456776");
    EXPECT_EQ(FormatNumber(0.1f, "G9", inv), "0.100000001");
}

TEST(NumberFormat, SingleKeepsSevenDigits) {
    EXPECT_EQ(FormatNumber(-25.3f, "", inv), "-25.3");
    EXPECT_EQ(FormatNumber(-57.5f, "", es), "-57,5");
    EXPECT_EQ(FormatNumber(1e8f, "", inv), "1E+08");
    EXPECT_EQ(FormatNumber(1.2345678f, "0.0000000", inv), "1.2345680");
    EXPECT_EQ(FormatNumber(1.2345678f, "", inv), "1.234568");
    EXPECT_EQ(FormatNumber(16777216.0f, "", inv), "1.677722E+07");
    EXPECT_EQ(FormatNumber(-0.0f, "N1", es), "0,0");
}

TEST(NumberFormat, FormatsThatDoNotApplyAreReported) {
    EXPECT_FALSE(TryFormatNumber(1.5, "D", inv));
    EXPECT_FALSE(TryFormatNumber(1.5, "X2", inv));
    EXPECT_FALSE(TryFormatNumber(1.5, "Q", inv));
    EXPECT_FALSE(TryFormatNumber(5LL, "R", inv));
    EXPECT_FALSE(TryFormatNumber(5, "r", inv));
    EXPECT_EQ(FormatNumber(5, "R", inv), "5");
    // Past two digits of precision the format is a custom pattern: "N" literal, then "1", then "00".
    EXPECT_EQ(FormatNumber(5.5, "N100", inv), "N106");
    EXPECT_EQ(FormatNumber(1.5, "N99", inv).size(), 101u);
    // The non-failing form falls back to the general text.
    EXPECT_EQ(FormatNumber(1.5, "Q", inv), "1.5");
    // A letter followed by something other than digits is a custom pattern of literals.
    EXPECT_EQ(FormatNumber(7.0, "N2x", inv), "N2x");
}

TEST(NumberFormat, CurrentCultureSwitchesPlayerText) {
    Culture::SetCurrent(Culture::Invariant());
    EXPECT_EQ(FormatNumber(1234.5, "N2"), "1,234.50");
    Culture::SetCurrent(Culture::SpanishSpain());
    EXPECT_EQ(FormatNumber(1234.5, "N2"), "1.234,50");
    EXPECT_EQ(*ParseDouble("1,5"), 1.5);
    // Server-facing code passes the invariant culture and is not affected.
    EXPECT_EQ(FormatNumber(1234.5, "0.00", Culture::Invariant()), "1234.50");
    Culture::SetCurrent(Culture::Invariant());
}

TEST(NumberParse, Doubles) {
    struct Case {
        const char* text;
        const Culture* culture;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1234.5", &inv, 1234.5},
        {"1,234.5", &inv, 1234.5},
        {"1.234,5", &es, 1234.5},
        {"1234.5", &es, 12345.0},  // "." groups thousands there
        {" -12 ", &inv, -12.0},
        {"+3", &inv, 3.0},
        {"1e3", &inv, 1000.0},
        {".5", &inv, 0.5},
        {"5.", &inv, 5.0},
        {"", &inv, std::nullopt},
        {"-", &inv, std::nullopt},
        {"abc", &inv, std::nullopt},
        {"12abc", &inv, std::nullopt},
        {"1.2.3", &inv, std::nullopt},
        {",5", &inv, std::nullopt},
        {"1e", &inv, std::nullopt},
        {"NaN", &inv, std::nullopt},
        {"Infinity", &inv, std::nullopt},
        {"1e999", &inv, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text, *c.culture), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ParseFloat("3.5", inv), 3.5f);
    EXPECT_FALSE(ParseFloat("1e39", inv));
}

TEST(NumberParse, Integers) {
    EXPECT_EQ(ParseInt64("123", inv), 123);
    EXPECT_EQ(ParseInt64(" +5 ", inv), 5);
    EXPECT_EQ(ParseInt64("-9223372036854775808", inv), std::numeric_limits<long long>::min());
    EXPECT_FALSE(ParseInt64("9223372036854775808", inv));
    EXPECT_FALSE(ParseInt64("1,000", inv));
    EXPECT_FALSE(ParseInt64("1.0", inv));
    EXPECT_FALSE(ParseInt64("", inv));
    EXPECT_EQ(ParseInt32("2147483647", inv), 2147483647);
    EXPECT_FALSE(ParseInt32("2147483648", inv));
}

}  // namespace
}  // namespace engine::text

// Formats every case of the reference table (written by FormatTable.cs under Mono) with our formatter,
// reads every date text of it with our date reader, and reports each result that differs. The differences we keep on purpose are listed below with the
// reason; anything else fails the test.
#include "platform/text/DateFormat.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::text {
namespace {

// Set by main from the first argument before the tests run. It stays null without one, and the
// first assertion of the test then prints the usage line.
const char* g_referencePath = nullptr;

// One table line, its fields in column order. What `value` holds depends on `kind`: hex bits for
// float and double, a decimal integer for int32 and int64, a stamp for date. For parse, the text
// to read stands in `format`, and `value` serves only the report and the lookup of allowed
// differences.
struct Case {
    std::string kind, culture, format, value, expected;
};

// A difference kept on purpose: every case of `kind` and `format` (and `value`, when given) in either
// culture.
struct Allowed {
    const char* kind;
    const char* format;
    const char* value;  // nullptr: any value
    const char* reason;
};

const Allowed kAllowed[] = {
    {"date", "Q", nullptr,
     "an unknown standard date letter: the runtime throws, FormatDate has no failure result and writes nothing"},
    {"date", "HH:mm zzz", nullptr,
     "a DateTime here keeps no time zone, so the offset is left out rather than guessed; the runtime writes "
     "the machine's own offset"},
};

// An unknown escape gives the character itself, and a lone backslash at the end is kept. Stepping
// past the escaped character matters: in a doubled backslash followed by t, the second backslash
// is consumed with the first, so the t stays a letter instead of making a tab.
std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char next = s[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Lines are split at raw tabs before any field is unescaped, so an escaped tab or line break
// inside a field cannot shift the columns. A file that does not open gives an empty result, which
// the size check in the test turns into a failure.
std::vector<Case> ReadTable(const char* path) {
    std::vector<Case> cases;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        // The rest after the last tab is a field too, even when empty: four tabs always make five
        // fields, while a blank line makes one and is reported as malformed.
        fields.push_back(line.substr(start));
        if (fields.size() != 5) {
            ADD_FAILURE() << "malformed reference line: " << line;
            continue;
        }
        cases.push_back({fields[0], fields[1], Unescape(fields[2]), fields[3],
                         fields[4] == "!error" ? fields[4] : Unescape(fields[4])});
    }
    return cases;
}

// Values travel as bit patterns so that no decimal rounding enters the comparison:
// "3ff0000000000000" read as a double is 1.0. The digits carry no 0x prefix, and text that is not
// hex leaves the bits at zero.
template <typename T>
T ParseHexBits(const std::string& text) {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    Bits bits = 0;
    std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    return std::bit_cast<T>(bits);
}

std::optional<DateTime> ParseStamp(const std::string& text) {
    // "yyyy-MM-dd HH:mm:ss.fff", as the table writes it.
    int f[7] = {};
    const char* p = text.data();
    const char* end = p + text.size();
    for (int& field : f) {
        auto [next, ec] = std::from_chars(p, end, field);
        if (ec != std::errc()) return std::nullopt;
        // Steps over one separator, whichever it is, which also keeps the dashes of the date from
        // being read as minus signs. At the end of the text the pointer stays put, so a stamp with
        // too few fields fails on the next read.
        p = next < end ? next + 1 : next;
    }
    return MakeDate(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
}

std::string Ours(const Case& c) {
    const Culture* culture = Culture::Find(c.culture == "invariant" ? "" : c.culture);
    if (!culture) return "!unknown culture";
    std::optional<std::string> text;
    if (c.kind == "double") {
        text = TryFormatNumber(ParseHexBits<double>(c.value), c.format, *culture);
    } else if (c.kind == "float") {
        text = TryFormatNumber(ParseHexBits<float>(c.value), c.format, *culture);
    } else if (c.kind == "int64" || c.kind == "int32") {
        std::int64_t v = 0;
        std::from_chars(c.value.data(), c.value.data() + c.value.size(), v);
        text = c.kind == "int64" ? TryFormatNumber(v, c.format, *culture)
                                 : TryFormatNumber(static_cast<std::int32_t>(v), c.format, *culture);
    } else if (c.kind == "date") {
        auto t = ParseStamp(c.value);
        if (!t) return "!bad date";
        text = FormatDate(*t, c.format, *culture);
    } else if (c.kind == "parse") {
        // The text that was read is written back in the fixed stamp form, without a culture, so
        // that both sides compare as plain text. A text that cannot be read leaves `text` empty
        // and ends as "!error".
        auto t = ParseDate(c.format, *culture);
        if (t) text = FormatDate(*t, "yyyy-MM-dd HH:mm:ss.fff");
    } else {
        return "!unknown kind";
    }
    return text ? *text : "!error";
}

const Allowed* FindAllowed(const Case& c) {
    for (const Allowed& a : kAllowed) {
        if (!a.kind) continue;
        if (c.kind == a.kind && c.format == a.format && (!a.value || c.value == a.value)) return &a;
    }
    return nullptr;
}

TEST(MonoDifferential, EveryCaseMatchesTheReferenceRuntime) {
    ASSERT_NE(g_referencePath, nullptr) << "usage: difftest_platform_text <reference table>";
    const std::vector<Case> cases = ReadTable(g_referencePath);
    // Without this floor, a missing or cut-off table would pass with few or no comparisons.
    ASSERT_GT(cases.size(), 1000u) << "reference table " << g_referencePath << " is missing or short";
    std::map<std::string, int> perKind, differing, allowed;
    for (const Case& c : cases) {
        ++perKind[c.kind];
        const std::string ours = Ours(c);
        if (ours == c.expected) continue;
        if (FindAllowed(c)) {
            ++allowed[c.kind];
            continue;
        }
        ++differing[c.kind];
        ADD_FAILURE() << c.kind << " " << c.value << " \"" << c.format << "\" in " << c.culture << ": reference \""
                      << c.expected << "\", ours \"" << ours << "\"";
    }
    for (const auto& [kind, count] : perKind)
        std::printf("%-7s %6d cases, %d differ, %d listed differences\n", kind.c_str(), count, differing[kind],
                    allowed[kind]);
}

}  // namespace
}  // namespace engine::text

int main(int argc, char** argv) {
    // Takes the test framework's own flags out of argv first, so argv[1] is the table path even
    // when such flags precede it.
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) engine::text::g_referencePath = argv[1];
    return RUN_ALL_TESTS();
}

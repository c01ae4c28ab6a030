/*
 * Pins how JSON members turn into text, integers, counts and doubles, and how numbers turn back
 * into text, mostly through tables that pair an input with its exact result. The readers come in
 * two styles: some return an optional and can fill an error string, while the Required ones throw
 * std::runtime_error with a fixed message. Json::parse builds the input where a conversion alone
 * is under test, and engine::json::Parse is called where the parser itself is the subject. The
 * nesting bound is checked three ways: by the depth count, by that parser and by the log's
 * redaction.
 */
#include "platform/json/JsonText.h"
#include "support/ErrorLog.h"

#include "platform/engine/JsonDepth.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <limits>

namespace {

using engine::json::Json;

// Numbers come out in plain decimal digits with no exponent and no needless zeros: 1.5e-7 gives
// 0.00000015 and 10.0 gives 10. Integers keep every digit up to 18446744073709551615, which a
// detour through double would round to 18446744073709551616. Negative zero loses its sign, and
// strings pass through with their spaces.
TEST(JsonText, ValueAsTextOfNumbersAndStrings) {
    struct Case {
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {R"("1")", "1"},
        {R"(" spaced ")", " spaced "},
        {R"("ñandú")", "ñandú"},
        {"0", "0"},
        {"-12", "-12"},
        {"9223372036854775807", "9223372036854775807"},
        {"18446744073709551615", "18446744073709551615"},
        {"2.5", "2.5"},
        {"10.0", "10"},
        {"-0.0", "0"},
        {"0.1", "0.1"},
        {"1e7", "10000000"},
        {"1.5e-7", "0.00000015"},
        {"1e22", "10000000000000000000000"},
        {"0.30000000000000004", "0.30000000000000004"},
    };
    for (const auto& c : cases) {
        auto text = engine::json::ValueAsText(Json::parse(c.json));
        // Has to stop the test on an empty result, because the next check dereferences it.
        ASSERT_TRUE(text) << c.json;
        EXPECT_EQ(*text, c.text) << c.json;
    }
}

TEST(JsonText, ValueAsTextRefusesWhatIsNotTextOrNumber) {
    for (const char* json : {"null", "true", "{}", "[1]"}) {
        // Declared inside the loop so that a message left by one refusal cannot satisfy the check
        // of the next.
        std::string error;
        EXPECT_FALSE(engine::json::ValueAsText(Json::parse(json), &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

// The refusals have three causes: the key is absent, the member is null, or the value is a list
// and has no keys at all. The calls without an error string show that this argument is optional.
TEST(JsonText, MemberAsTextReportsMissingKeyAndNull) {
    Json reply = Json::parse(R"({"response":"1","code":7,"data":null})");
    EXPECT_EQ(engine::json::MemberAsText(reply, "response"), "1");
    EXPECT_EQ(engine::json::MemberAsText(reply, "code"), "7");
    std::string error;
    EXPECT_FALSE(engine::json::MemberAsText(reply, "error", &error));
    EXPECT_NE(error.find("error"), std::string::npos);
    EXPECT_FALSE(engine::json::MemberAsText(reply, "data"));
    EXPECT_FALSE(engine::json::MemberAsText(Json::parse("[1]"), "response"));
}

TEST(JsonText, ParseKeepsKeyOrderAndReportsBadText) {
    auto value = engine::json::Parse(R"({"z":1,"a":2,"m":3})");
    ASSERT_TRUE(value);
    // The keys arrive as z, a, m, so a container that sorts them would yield amz and fail here.
    std::string keys;
    for (const auto& [key, v] : value->items()) keys += key;
    EXPECT_EQ(keys, "zam");
    // Only strict JSON passes: an empty text, an unclosed object, characters after a complete
    // value, a bare word and single quotes are each refused.
    for (const char* bad : {"", "{", "{\"a\":1} x", "nope", "{'a':1}"}) EXPECT_FALSE(engine::json::Parse(bad)) << bad;
}

TEST(JsonText, DepthCountSkipsBracketsInStrings) {
    struct Case {
        std::string text;
        int limit;
        bool within;
    };
    // The limit is inclusive, and lists and objects count alike: the object in an object around a
    // list is three levels, so it passes 3 and fails 2. Unmatched closing brackets do not fail the
    // check, as it measures depth and not correctness. The last row ends in the middle of an
    // escape inside an open string, where a scan that skips the escaped character must not run
    // past the end.
    const Case cases[] = {
        {"[[1]]", 2, true},
        {"[[[1]]]", 2, false},
        {R"(["[[[[[", "\"[[[["])", 1, true},
        {R"({"a":{"b":[]}})", 3, true},
        {R"({"a":{"b":[]}})", 2, false},
        {"]]]][", 1, true},
        {"\"\\", 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::JsonDepthWithin(c.text, c.limit), c.within) << c.text;
}

TEST(JsonText, ParseRefusesNestingDeeperThanTheBound) {
    // The argument is the depth: nested(3) gives three opening and three closing brackets, which
    // is valid JSON.
    auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_TRUE(engine::json::Parse(nested(engine::kMaxJsonDepth)));
    std::string error;
    // The first value sits just past the bound and catches an off-by-one; the second is far beyond
    // it.
    for (int levels : {engine::kMaxJsonDepth + 1, 10000}) {
        EXPECT_FALSE(engine::json::Parse(nested(levels), &error)) << levels;
        EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    }
    // The log's redaction parses what it shows: it must not walk such a text either.
    EXPECT_EQ(engine::RedactSecrets(R"({"a":)" + nested(10000) + "}"), "<JSON nested too deeply, 20006 bytes>");
}

// Replies may carry signed-in addresses (a payment page with its session): the log keeps scheme and host.
TEST(JsonText, RedactionCutsWebAddressesToSchemeAndHost) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"url":"https://pago.test/p?sesion=abc"})", R"({"url":"https://pago.test/..."})"},
        {R"({"a":["HTTP://x.test/t/1","http://y.test"]})", R"({"a":["HTTP://x.test/...","http://y.test"]})"},
        {R"({"msg":"vea http://x.test/a","token":"t"})", R"({"msg":"vea http://x.test/a","token":"***"})"},
        {R"({"u":"ftp://x.test/a","n":5})", R"({"u":"ftp://x.test/a","n":5})"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(engine::RedactSecrets(text), shown) << text;
}

TEST(JsonText, IntegersFromText) {
    struct Case {
        const char* text;
        // Empty where the text is no integer or its value does not fit the width, so a number past
        // 32 bits has a value here and none in the next field.
        std::optional<std::int64_t> int64;
        std::optional<std::int32_t> int32;
    };
    // Blanks around the number and a single sign are accepted, but the sign must touch the digits
    // and nothing may follow them except blanks. The lowest 32-bit value is spelled -2147483647 -
    // 1 because the literal 2147483648 does not fit an int, and negating it would give a wider
    // type.
    const Case cases[] = {
        {"0", 0, 0},
        {"-5", -5, -5},
        {"007", 7, 7},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 2147483648LL, std::nullopt},
        {"-2147483648", -2147483648LL, -2147483647 - 1},
        {"9223372036854775807", 9223372036854775807LL, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"+5", 5, 5},
        {" 5", 5, 5},
        {"\t-7\r\n", -7, -7},
        {"+2147483647 ", 2147483647, 2147483647},
        {"", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt},
        {"- 5", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"1.0", std::nullopt, std::nullopt},
        {"1,000", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::json::ParseInt64(c.text), c.int64) << '"' << c.text << '"';
        EXPECT_EQ(engine::json::ParseInt32(c.text), c.int32) << '"' << c.text << '"';
    }
}

// A count for a counter: a whole number from 0 to the room the counter has left, as text or a number.
TEST(JsonText, CountInRangeTakesOnlyWhatTheCounterCanHold) {
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* reply;
        // Inclusive: with a maximum of 100, the count 100 passes and 101 does not. It may be
        // negative, and then even a count of 1 is refused.
        std::int64_t maximum;
        std::optional<std::int64_t> count;
    };
    // The row with kInt32Max - 100 stands for a counter that already holds 100: adding 2147483647
    // would overflow it, though that count alone fits 32 bits. The value decides and not the sign,
    // so "-0" is accepted as 0 while "-5" is refused.
    const Case cases[] = {
        {R"({"n":"12"})", kInt32Max, 12},
        {R"({"n":12})", kInt32Max, 12},
        {R"({"n":"0"})", 0, 0},
        {R"({"n":"100"})", 100, 100},
        {R"({"n":"101"})", 100, std::nullopt},
        {R"({"n":"2147483647"})", kInt32Max, kInt32Max},
        {R"({"n":"2147483647"})", kInt32Max - 100, std::nullopt},
        {R"({"n":"2147483648"})", kInt32Max, std::nullopt},
        {R"({"n":"-5"})", kInt32Max, std::nullopt},
        {R"({"n":-5})", kInt32Max, std::nullopt},
        {R"({"n":"-2147483648"})", kInt32Max, std::nullopt},
        {R"({"n":"-0"})", kInt32Max, 0},
        {R"({"n":"1"})", -3, std::nullopt},
        {R"({"n":"1e39"})", kInt32Max, std::nullopt},
        {R"({"n":1e39})", kInt32Max, std::nullopt},
        {R"({"n":"NaN"})", kInt32Max, std::nullopt},
        {R"({"n":"Infinity"})", kInt32Max, std::nullopt},
        {R"({"n":"1.5"})", kInt32Max, std::nullopt},
        {R"({"n":1.5})", kInt32Max, std::nullopt},
        {R"({"n":"12abc"})", kInt32Max, std::nullopt},
        {R"({"n":""})", kInt32Max, std::nullopt},
        {R"({"n":null})", kInt32Max, std::nullopt},
        {R"({"n":true})", kInt32Max, std::nullopt},
        {R"({"n":[3]})", kInt32Max, std::nullopt},
        {R"({"n":{"n":3}})", kInt32Max, std::nullopt},
        {R"({"m":"3"})", kInt32Max, std::nullopt},
        {R"([3])", kInt32Max, std::nullopt},
        {R"("3")", kInt32Max, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto count = engine::json::CountInRange(Json::parse(c.reply), "n", c.maximum, &error);
        EXPECT_EQ(count, c.count) << c.reply << " up to " << c.maximum;
        // The error is filled exactly when no count comes back, so a caller may test either one.
        EXPECT_EQ(error.empty(), c.count.has_value()) << c.reply << ": " << error;
    }
}

TEST(JsonText, RequiredReadersThrowOneMessageFormPerFault) {
    // "nul" is present but null and "e" is present but empty; the readers must tell both from a
    // key that is not there.
    const Json reply = Json::parse(R"({"t": "hola", "n": 12, "f": 2.5, "neg": "-7", "big": "2147483648",
        "dec": "1,5", "nul": null, "b": true, "l": [1], "o": {"k": 1}, "e": ""})");
    using namespace engine::json;
    struct Case {
        const char* what;
        // In rows that should succeed the returned value is checked inside the call, so the loop
        // below has only the message to compare.
        std::function<void()> read;
        const char* message;  // empty: reads without throwing
    };
    // A value that is not an object reports its key as missing, the same as an object without that
    // key. RequiredMember accepts a null member, whereas RequiredText refuses it and names the
    // kind it found. The last two rows take text directly: the integer form allows blanks around
    // the digits, and the number form refuses a leading plus.
    const Case cases[] = {
        {"a text", [&] { EXPECT_EQ(RequiredText(reply, "t"), "hola"); }, ""},
        {"a number as text", [&] { EXPECT_EQ(RequiredText(reply, "f"), "2.5"); }, ""},
        {"an empty text", [&] { EXPECT_EQ(RequiredText(reply, "e"), ""); }, ""},
        {"a missing text", [&] { RequiredText(reply, "x"); }, "\"x\" is missing"},
        {"a null text", [&] { RequiredText(reply, "nul"); }, "\"nul\" is not a text or a number: null"},
        {"a boolean text", [&] { RequiredText(reply, "b"); }, "\"b\" is not a text or a number: boolean"},
        {"not an object", [&] { RequiredText(Json::array(), "t"); }, "\"t\" is missing"},
        {"an integer", [&] { EXPECT_EQ(RequiredInt32(reply, "n"), 12); }, ""},
        {"a negative integer text", [&] { EXPECT_EQ(RequiredInt32(reply, "neg"), -7); }, ""},
        {"an integer past 32 bits", [&] { RequiredInt32(reply, "big"); }, "\"big\" is not an integer: 2147483648"},
        {"a decimal as integer", [&] { RequiredInt32(reply, "f"); }, "\"f\" is not an integer: 2.5"},
        {"an empty integer", [&] { RequiredInt32(reply, "e"); }, "\"e\" is not an integer: "},
        {"a missing integer", [&] { RequiredInt32(reply, "x"); }, "\"x\" is missing"},
        {"a number", [&] { EXPECT_EQ(RequiredNumber(reply, "f"), 2.5); }, ""},
        {"a comma decimal", [&] { RequiredNumber(reply, "dec"); }, "\"dec\" is not a number: 1,5"},
        {"a word as number", [&] { RequiredNumber(reply, "t"); }, "\"t\" is not a number: hola"},
        {"a list", [&] { EXPECT_EQ(RequiredList(reply, "l").size(), 1u); }, ""},
        {"an object as list", [&] { RequiredList(reply, "o"); }, "\"o\" is not a list"},
        {"a missing list", [&] { RequiredList(reply, "x"); }, "\"x\" is missing"},
        {"an object", [&] { EXPECT_EQ(RequiredObject(reply, "o").size(), 1u); }, ""},
        {"a list as object", [&] { RequiredObject(reply, "l"); }, "\"l\" is not an object"},
        {"a null member is present", [&] { EXPECT_TRUE(RequiredMember(reply, "nul").is_null()); }, ""},
        {"a missing member", [&] { RequiredMember(reply, "x"); }, "\"x\" is missing"},
        {"an integer text read before", [&] { Int32Of(" 5 ", "k"); }, ""},
        {"a number text read before", [&] { NumberOf("+1", "k"); }, "\"k\" is not a number: +1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays empty when nothing is thrown, which is what the successful rows expect. The
        // comparison is exact, so a change of wording in a message fails here.
        std::string thrown;
        try {
            c.read();
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.message);
    }
}

// Stricter than the integer reader: no blanks and no leading plus. A point may open or close the
// digits, as in .5 and 5., but one digit is required. Words for infinity and not-a-number are
// refused, and so is 1e400, which exceeds the largest double and would otherwise become infinite.
TEST(JsonText, FloatsFromText) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0.5", 0.5},
        {"-2.25", -2.25},
        {"10", 10.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"2e3", 2000},
        {"1E-2", 0.01},
        {"7.389056", 7.389056},
        {"0,5", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"1e400", std::nullopt},
        {"0x1p3", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::json::ParseDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(JsonText, NumbersForTheServerAreFixedAndRoundTrip) {
    // Belongs to the quiet_NaN check near the end of this test, the one value here that has no
    // decimal form and is written as 0.
    engine::test::ExpectErrorLog("json: nan cannot be written for the server");
    struct Case {
        double value;
        const char* text;
    };
    // Each text has just the digits needed to read back as the same double: 0.5 takes one, while
    // 0.1 + 0.2 takes seventeen. Zeros stand in for the exponent, so 1e21 is a 1 with 21 zeros.
    const Case cases[] = {
        {10000000, "10000000"},
        {0.5, "0.5"},
        {-0.0, "0"},
        {1e-7, "0.0000001"},
        {123456789.25, "123456789.25"},
        {-3, "-3"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::json::NumberForServer(c.value), c.text) << c.text;
    // The lowest 64-bit value is reached by subtraction, since 9223372036854775808 does not fit a
    // signed 64-bit literal.
    EXPECT_EQ(engine::json::NumberForServer(std::int64_t{-9223372036854775807LL - 1}), "-9223372036854775808");
    EXPECT_EQ(engine::json::NumberForServer(25), "25");
    EXPECT_EQ(engine::json::NumberForServer(std::numeric_limits<double>::quiet_NaN()), "0");
    // 5e-324 and 1.7976931348623157e308 are the smallest and largest positive finite doubles.
    // Without an exponent each takes more than 300 characters, so a writer with a short buffer
    // would fail here.
    for (double v : {0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, 7.389056})
        EXPECT_EQ(engine::json::ParseDouble(engine::json::NumberForServer(v)), v);
}

}  // namespace

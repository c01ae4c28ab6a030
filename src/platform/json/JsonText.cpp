#include "platform/json/JsonText.h"

#include "platform/engine/JsonDepth.h"
#include "platform/engine/Log.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace engine::json {
namespace {

std::nullopt_t Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

std::string_view TypeName(const Json& value) { return value.is_discarded() ? "discarded" : value.type_name(); }

// Only the forms the server writes: "-"? digits, a fraction and an exponent.
bool IsPlainNumberText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, while "-" and "." do not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == text.size();
}

}  // namespace

std::optional<std::string> ValueAsText(const Json& value, std::string* error) {
    if (value.is_string()) return value.get_ref<const std::string&>();
    // is_number_integer is also true for unsigned values, so they are kept out here:
    // 18446744073709551615 read as a signed 64-bit integer would come out as -1.
    if (value.is_number_integer() && !value.is_number_unsigned()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_float()) return NumberForServer(value.get<double>());
    return Fail(error, fmt::format("expected a text or a number, found {}", TypeName(value)));
}

std::optional<std::string> MemberAsText(const Json& object, std::string_view key, std::string* error) {
    if (!object.is_object())
        return Fail(error, fmt::format("expected an object holding \"{}\", found {}", key, TypeName(object)));
    auto it = object.find(key);
    if (it == object.end()) return Fail(error, fmt::format("missing key \"{}\"", key));
    std::string reason;
    auto text = ValueAsText(*it, &reason);
    if (!text) return Fail(error, fmt::format("key \"{}\": {}", key, reason));
    return text;
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
    // Checked on the raw text, before the parser builds any nested value.
    if (!JsonDepthWithin(text)) return Fail(error, fmt::format("JSON nested deeper than {}", kMaxJsonDepth));
    // The null is the unused parser callback; false turns exceptions off, so bad text comes back
    // as a discarded value.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return Fail(error, "not valid JSON");
    return value;
}

// The server's integers are read as the game's integer parse reads them, in the invariant culture.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    // The parameter does not hide the namespace of the same name, because a name before "::" is
    // looked up among namespaces and types only.
    return text::ParseInt32(text, text::Culture::Invariant());
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return text::ParseInt64(text, text::Culture::Invariant());
}

std::optional<double> ParseDouble(std::string_view text) {
    // from_chars alone would also accept "inf" and "nan", so the form is checked first.
    if (!IsPlainNumberText(text)) return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1e999" has a valid form and is stopped here, as out of range.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> CountInRange(const Json& object, std::string_view key, std::int64_t maximum,
                                         std::string* error) {
    std::string reason;
    auto text = MemberAsText(object, key, &reason);
    if (!text) return Fail(error, std::move(reason));
    auto count = ParseInt64(*text);
    if (!count) return Fail(error, fmt::format("key \"{}\": \"{}\" is not a whole number", key, *text));
    if (*count < 0) return Fail(error, fmt::format("key \"{}\": {} is negative", key, *count));
    if (*count > maximum)
        return Fail(error, fmt::format("key \"{}\": {} is more than the counter can take ({})", key, *count,
                                       std::max<std::int64_t>(maximum, 0)));
    return count;
}

const Json& RequiredMember(const Json& object, std::string_view key) {
    if (!object.is_object()) throw std::runtime_error(fmt::format("\"{}\" is missing", key));
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(fmt::format("\"{}\" is missing", key));
    return *it;
}

std::string RequiredText(const Json& object, std::string_view key) {
    const Json& value = RequiredMember(object, key);
    auto text = ValueAsText(value);
    if (!text) throw std::runtime_error(fmt::format("\"{}\" is not a text or a number: {}", key, TypeName(value)));
    return *text;
}

std::int32_t Int32Of(std::string_view text, std::string_view key) {
    auto value = ParseInt32(text);
    if (!value) throw std::runtime_error(fmt::format("\"{}\" is not an integer: {}", key, text));
    return *value;
}

double NumberOf(std::string_view text, std::string_view key) {
    auto value = ParseDouble(text);
    if (!value) throw std::runtime_error(fmt::format("\"{}\" is not a number: {}", key, text));
    return *value;
}

std::int32_t RequiredInt32(const Json& object, std::string_view key) { return Int32Of(RequiredText(object, key), key); }

double RequiredNumber(const Json& object, std::string_view key) { return NumberOf(RequiredText(object, key), key); }

const Json& RequiredList(const Json& object, std::string_view key) {
    const Json& value = RequiredMember(object, key);
    if (!value.is_array()) throw std::runtime_error(fmt::format("\"{}\" is not a list", key));
    return value;
}

const Json& RequiredObject(const Json& object, std::string_view key) {
    const Json& value = RequiredMember(object, key);
    if (!value.is_object()) throw std::runtime_error(fmt::format("\"{}\" is not an object", key));
    return value;
}

std::string NumberForServer(double value) {
    if (!std::isfinite(value)) {
        LogError("json: {} cannot be written for the server, writing 0", value);
        return "0";
    }
    // Negative zero equals 0 too, so it loses its sign here; to_chars would write "-0".
    if (value == 0) return "0";
    // Shortest round-trip digits in fixed notation: at most 309 integer digits plus sign and fraction.
    char buffer[400];
    // Tiny values need the room as well: 5e-324 takes "0.", 323 zeros and a "5", 326 characters in
    // all.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, ptr);
}

std::string NumberForServer(std::int64_t value) { return std::to_string(value); }

}  // namespace engine::json

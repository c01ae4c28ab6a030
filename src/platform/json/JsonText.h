#pragma once
// Reading JSON values as text and numbers as the server writes them, and writing numbers back for it.
// Everything here is culture-invariant ("." decimals, no grouping) and never throws: a value that
// cannot be read gives std::nullopt, and the reason goes to *error when the caller passes one.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Key order matters to the server's replies (some tables are read by position).
using Json = nlohmann::ordered_json;

// A string as it is; an integer as its decimal digits ("-12"); a float as the shortest text that reads
// back to the same double, in plain notation (2.5 -> "2.5", 10.0 -> "10", 1e22 -> "10000000000000000000000").
// Null, booleans, objects, arrays and a discarded (unparsed) value are errors.
std::optional<std::string> ValueAsText(const Json& value, std::string* error = nullptr);

// object[key] read as ValueAsText. A value that is not an object, or a missing key, is an error.
std::optional<std::string> MemberAsText(const Json& object, std::string_view key, std::string* error = nullptr);

// Parses JSON text without throwing. Text that is not exactly one JSON value is an error, and so is text
// nested deeper than engine::kMaxJsonDepth (copying or writing such a value would overflow the stack).
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

// Integers from text, as a 32- or 64-bit integer parse of the invariant culture reads them: white space
// around, an optional "+" or "-", then digits. Rejected: thousands separators, decimals, exponents,
// hexadecimal, and values out of range.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
// Floats from text. The whole text must be the number: an optional "-", then digits with an optional
// fraction and exponent ("1.5", ".5", "5.", "2e3"). Rejected: a leading "+", white space, thousands
// separators, "," as decimal mark, hexadecimal, NaN and infinity, and values out of range (also those
// that underflow to zero from a non-zero text).
std::optional<double> ParseDouble(std::string_view text);

// A count the server sends for a counter (credits, a promotional credit): object[key] read as
// MemberAsText, then as a whole number in ParseInt64's forms, from 0 up to `maximum`, which the caller
// sets to the room its counter has left (what it can hold less what it holds). A negative count, one
// past `maximum`, a decimal, an exponent ("1e39"), an empty text, a missing key or a value that is not
// an object is an error: nothing of it may reach the counter.
std::optional<std::int64_t> CountInRange(const Json& object, std::string_view key, std::int64_t maximum,
                                         std::string* error = nullptr);

// Required members of a server reply. Unlike everything above these throw std::runtime_error, with one
// message form, so that a reply handler can read a reply straight through and leave a bad reply to the
// request layer, which turns the throw into the client fault of its request:
//   "<key>" is missing                       (absent, or `object` is not an object)
//   "<key>" is not a text or a number: <type>
//   "<key>" is not an integer: <text>        (also out of the 32-bit range)
//   "<key>" is not a number: <text>          (ParseDouble's forms)
//   "<key>" is not a list / is not an object
const Json& RequiredMember(const Json& object, std::string_view key);
std::string RequiredText(const Json& object, std::string_view key);
std::int32_t RequiredInt32(const Json& object, std::string_view key);
double RequiredNumber(const Json& object, std::string_view key);
const Json& RequiredList(const Json& object, std::string_view key);
const Json& RequiredObject(const Json& object, std::string_view key);
// The same checks on a text already read from `key`.
std::int32_t Int32Of(std::string_view text, std::string_view key);
double NumberOf(std::string_view text, std::string_view key);

// Numbers for the server: plain fixed notation, never an exponent (10000000 -> "10000000", 0.5 ->
// "0.5", 1e-7 -> "0.0000001"), the shortest digits that read back to the same double, "-0" as "0".
// NaN and infinity cannot be sent: they are logged as an error and written as "0".
std::string NumberForServer(double value);
std::string NumberForServer(std::int64_t value);
inline std::string NumberForServer(int value) { return NumberForServer(static_cast<std::int64_t>(value)); }

}  // namespace engine::json

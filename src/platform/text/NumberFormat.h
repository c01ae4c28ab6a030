#pragma once
// Numbers to text and back with .NET's rules, because the server sends .NET format strings (the wallet
// format) and the screens were written against .NET's output.
//
// Formats: empty (general, shortest round trip), the standard ones ("N2", "N0", "F3", "D5", "E2", "G7",
// "P1", "C", "R", "X4") and custom patterns ("0,0", "#,##0.00", "0.00;(0.00);'zero'", "0%", "#,##0,,"
// ...): digit placeholders 0 and #, one decimal point, group separators, scaling commas before the
// point, % and ‰, E+0 exponents, 'quoted' and "quoted" literals, \ escapes and up to three sections.
// Midpoints round away from zero (0.125 with "N2" gives "0.13"). A double is cut to 15 significant
// digits before any format (a float to 7): 1.005 with "N2" is "1.01" and 0.1 + 0.2 writes "0.3".
// "R" writes up to 17 digits (a float's 9) when fewer would not read back as the same value, and "G"
// or "E" asked for more than 15 digits get up to 17. A text that rounds to zero carries no minus.
//
// Culture: player-facing text may use the default (Culture::Current()); anything for the server must
// pass Culture::Invariant().

#include "platform/text/Culture.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

// Empty optional when the format is a standard one that does not apply (an unknown letter, "D" or "X"
// for a fraction, "R" for an integer). A precision above 99 makes the format a custom pattern.
std::optional<std::string> TryFormatNumber(double value, std::string_view format, const Culture& culture);
std::optional<std::string> TryFormatNumber(float value, std::string_view format, const Culture& culture);
std::optional<std::string> TryFormatNumber(long long value, std::string_view format, const Culture& culture);

// As above, but a format that does not apply is logged and the value is written with the general format.
std::string FormatNumber(double value, std::string_view format, const Culture& culture = Culture::Current());
std::string FormatNumber(float value, std::string_view format, const Culture& culture = Culture::Current());
std::string FormatNumber(long long value, std::string_view format, const Culture& culture = Culture::Current());
// Every other integer type (int, long, std::int64_t, unsigned...) goes through long long; "X" writes
// the two's complement in the type's own width (-1 is "FFFFFFFF" as an int, 16 F's as a 64-bit value).
std::optional<std::string> TryFormatInteger(long long value, int bits, std::string_view format, const Culture& culture);
template <std::integral T>
requires(!std::same_as<T, long long> &&
         !std::same_as<T, bool>) std::optional<std::string> TryFormatNumber(T value, std::string_view format,
                                                                            const Culture& culture) {
    return TryFormatInteger(static_cast<long long>(value), static_cast<int>(sizeof(T) * 8), format, culture);
}
template <std::integral T>
requires(!std::same_as<T, long long> && !std::same_as<T, bool>) std::string
    FormatNumber(T value, std::string_view format, const Culture& culture = Culture::Current()) {
    if (auto text = TryFormatNumber(value, format, culture)) return *text;
    return FormatNumber(static_cast<long long>(value), format, culture);
}

// The whole text must be the number; surrounding white space is allowed. Doubles and floats take a sign,
// group separators in the integer part, the culture's decimal separator and an exponent (.NET's
// Float | AllowThousands); integers take a sign and digits only. Out of range, NaN and infinity give
// an empty optional.
std::optional<double> ParseDouble(std::string_view text, const Culture& culture = Culture::Current());
std::optional<float> ParseFloat(std::string_view text, const Culture& culture = Culture::Current());
std::optional<long long> ParseInt64(std::string_view text, const Culture& culture = Culture::Current());
std::optional<int> ParseInt32(std::string_view text, const Culture& culture = Culture::Current());

}  // namespace engine::text

#pragma once
// Numbers to text and back with .NET's rules, because the server sends .NET format strings (the wallet
// format) and the screens were written against .NET's output.
//
// Formats: empty (general, shortest round trip), the standard ones ("N2", "N0", "F3", "D5", "E2", "G7",
// "P1", "C", "R", "X4") and custom patterns ("0,0", "#,##0.00", "0.00;(0.00);'zero'", "0%", "#,##0,,"
// ...): digit placeholders 0 and #, one decimal point, group separators, scaling commas before the
// point, % and ‰, E+0 exponents, 'quoted' and "quoted" literals, \ escapes and up to three sections.
// Midpoints round away from zero (0.125 with "N2" gives "0.13"). Doubles keep 15 significant digits
// in custom patterns and their exact value in standard ones, as .NET does.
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
// for a fraction, a precision above 999).
std::optional<std::string> TryFormatNumber(double value, std::string_view format, const Culture& culture);
std::optional<std::string> TryFormatNumber(float value, std::string_view format, const Culture& culture);
std::optional<std::string> TryFormatNumber(long long value, std::string_view format, const Culture& culture);

// As above, but a format that does not apply is logged and the value is written with the general format.
std::string FormatNumber(double value, std::string_view format, const Culture& culture = Culture::Current());
std::string FormatNumber(float value, std::string_view format, const Culture& culture = Culture::Current());
std::string FormatNumber(long long value, std::string_view format, const Culture& culture = Culture::Current());
// Every other integer type (int, long, std::int64_t, unsigned...) goes through long long.
template <std::integral T>
    requires(!std::same_as<T, long long> && !std::same_as<T, bool>)
std::string FormatNumber(T value, std::string_view format, const Culture& culture = Culture::Current()) {
    return FormatNumber(static_cast<long long>(value), format, culture);
}
template <std::integral T>
    requires(!std::same_as<T, long long> && !std::same_as<T, bool>)
std::optional<std::string> TryFormatNumber(T value, std::string_view format, const Culture& culture) {
    return TryFormatNumber(static_cast<long long>(value), format, culture);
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

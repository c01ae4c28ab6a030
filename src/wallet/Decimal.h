#pragma once
// An exact decimal number, as the server writes points: a signed integer of up to 28 digits and the
// count of digits after the point. Sums keep every digit ("150.5" + "100" + "49.5" is "300.0"); going
// through a double would not.

#include "platform/text/Culture.h"

#include <optional>
#include <string>
#include <string_view>

namespace karuvel {

class Decimal {
public:
    // 28 digits need more than 64 bits.
    __extension__ typedef __int128 Entero;

    Decimal() = default;

    // Culture-invariant: an optional sign, digits and an optional "." with more digits; blanks around
    // are allowed. Empty when the text is not such a number or has more than 28 digits.
    static std::optional<Decimal> Parse(std::string_view text);

    // Throws std::overflow_error when the sum needs more than 28 digits.
    Decimal operator+(const Decimal& otro) const;
    bool operator==(const Decimal& otro) const;

    // Culture-invariant, with the digits after the point it has ("300.0").
    std::string ToString() const;
    // Group separators and two decimals in `culture`, midpoints away from zero (.NET's "N2").
    std::string FormatN2(const engine::text::Culture& culture) const;

private:
    Entero m_mantisa{0};
    int m_escala{0};  // digits after the point
};

}  // namespace karuvel

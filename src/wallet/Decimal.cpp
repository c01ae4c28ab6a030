/*
 * Keeps decimal numbers exact by holding an integer mantissa and a count of decimals: "150.5" is
 * 1505 with scale 1. Parse builds that pair, addition brings both operands to the larger scale
 * first, and the text methods turn the digits back into text, either as held or rounded to
 * hundredths. Parsing and addition keep the mantissa below 10^28, which leaves a 128-bit integer
 * room for the intermediate steps.
 */
#include "wallet/Decimal.h"

#include <stdexcept>

namespace karuvel {
namespace {

constexpr int kMaxDigitos = 28;

// The exponents passed in this code run from 0, which gives 1, to 28, well within 128 bits.
Decimal::Entero Potencia10(int n) {
    Decimal::Entero p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// 10^28: every mantissa stays below it.
const Decimal::Entero kLimite = Potencia10(kMaxDigitos);

Decimal::Entero Absoluto(Decimal::Entero v) { return v < 0 ? -v : v; }

// Expects a value that is not negative: the loop would not run for one below zero and the text
// would be empty. Callers pass absolute values and add the sign themselves.
std::string Digitos(Decimal::Entero v) {
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

std::string Agrupar(const std::string& entero, const std::string& separador) {
    std::string out;
    const std::size_t n = entero.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in wherever the digits left are a multiple of three: "1234567" gets one
        // at i = 1 (six left) and i = 4 (three left). The i > 0 test keeps "123" from starting
        // with one.
        if (i > 0 && (n - i) % 3 == 0) out += separador;
        out.push_back(entero[i]);
    }
    return out;
}

}  // namespace

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blanco(text.front())) text.remove_prefix(1);
    while (!text.empty() && blanco(text.back())) text.remove_suffix(1);
    bool negativo = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negativo = text.front() == '-';
        text.remove_prefix(1);
    }
    Decimal d;
    int digitos = 0;
    bool punto = false;
    for (char c : text) {
        if (c == '.' && !punto) {
            punto = true;
            continue;
        }
        // A second "." also ends here, since the branch above takes just the first.
        if (c < '0' || c > '9') return std::nullopt;
        // Leading zeros take no room.
        if (d.m_mantisa != 0 || c != '0') ++digitos;
        // Refused before the digit is added, so the mantissa never reaches 10^28.
        if (digitos > kMaxDigitos) return std::nullopt;
        d.m_mantisa = d.m_mantisa * 10 + (c - '0');
        if (punto) ++d.m_escala;
    }
    const bool sinDigitos = text.empty() || text == "." || (punto && text.size() == 1);
    // The scale needs its own limit because zeros after the point raise it without counting as
    // digits: "0.001" has one digit and scale 3. "5." and ".5" pass; a lone sign or point does
    // not.
    if (sinDigitos || d.m_escala > kMaxDigitos) return std::nullopt;
    if (negativo) d.m_mantisa = -d.m_mantisa;
    return d;
}

Decimal Decimal::operator+(const Decimal& otro) const {
    Decimal a = *this;
    Decimal b = otro;
    auto escalar = [](Decimal& x, int escala) {
        while (x.m_escala < escala) {
            // Tested before multiplying, so the scaled mantissa stays below 10^28. For "150.5" +
            // "100", the second operand goes from 100 to 1000 at scale 1 and the sum is 2505, or
            // 250.5.
            if (Absoluto(x.m_mantisa) >= kLimite / 10) throw std::overflow_error("the points do not fit in 28 digits");
            x.m_mantisa *= 10;
            ++x.m_escala;
        }
    };
    const int escala = a.m_escala > b.m_escala ? a.m_escala : b.m_escala;
    escalar(a, escala);
    escalar(b, escala);
    Decimal suma;
    suma.m_mantisa = a.m_mantisa + b.m_mantisa;
    suma.m_escala = escala;
    // Checking after the addition is enough: two mantissas below 10^28 cannot overflow 128 bits.
    if (Absoluto(suma.m_mantisa) >= kLimite) throw std::overflow_error("the points do not fit in 28 digits");
    return suma;
}

// Compares the form as well as the value: "300" and "300.0" have different scales and are not
// equal.
bool Decimal::operator==(const Decimal& otro) const { return m_mantisa == otro.m_mantisa && m_escala == otro.m_escala; }

std::string Decimal::ToString() const {
    std::string digitos = Digitos(Absoluto(m_mantisa));
    if (m_escala > 0) {
        // Pads so that a digit remains before the point: mantissa 5 at scale 3 becomes "0005",
        // then "0.005".
        if (static_cast<int>(digitos.size()) <= m_escala)
            digitos.insert(0, static_cast<std::size_t>(m_escala + 1) - digitos.size(), '0');
        digitos.insert(digitos.end() - m_escala, '.');
    }
    // Added last, since the padding above counts digits only.
    if (m_mantisa < 0) digitos.insert(digitos.begin(), '-');
    return digitos;
}

std::string Decimal::FormatN2(const engine::text::Culture& culture) const {
    Decimal::Entero centesimos = Absoluto(m_mantisa);
    if (m_escala < 2) {
        centesimos *= Potencia10(2 - m_escala);
    } else if (m_escala > 2) {
        const Decimal::Entero divisor = Potencia10(m_escala - 2);
        // For 2.345 the mantissa 2345 is divided by 10, giving 234 and remainder 5; twice 5
        // reaches the divisor, so the result is 235, shown as 2.35. Working on the absolute value
        // makes negative midpoints round away from zero too.
        const Decimal::Entero resto = centesimos % divisor;
        centesimos /= divisor;
        if (resto * 2 >= divisor) ++centesimos;  // half away from zero
    }
    const std::string entero = Agrupar(Digitos(centesimos / 100), culture.GroupSeparator());
    const int fraccion = static_cast<int>(centesimos % 100);
    std::string texto = entero + culture.DecimalSeparator() + static_cast<char>('0' + fraccion / 10) +
                        static_cast<char>('0' + fraccion % 10);
    // A value that rounds to zero carries no minus.
    if (m_mantisa < 0 && centesimos != 0) texto = culture.NegativeSign() + texto;
    return texto;
}

}  // namespace karuvel

/*
 * Turns doubles, floats and integers into text by .NET's standard and custom numeric formats, and
 * reads culture-formatted text back into numbers. A value first becomes a Source holding its exact
 * decimal digits, and everything except hexadecimal is then worked out on those digits, so
 * rounding and scaling never go back through binary. FormatSource sends the Source either to
 * FormatStandard (a letter with an optional precision) or to FormatCustom (a placeholder pattern).
 * An empty optional means that the format does not fit the value, and the FormatNumber functions
 * then log a warning and write the general form. Parsing goes the other way: text is reduced to a
 * culture-free form before it is converted.
 */
#include "platform/text/NumberFormat.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace engine::text {
namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. Zero has no digits. Trailing zeros are
// never kept. This mirrors the digit buffer .NET formats from, so the rules below can follow it.
struct Number {
    bool negative{false};
    std::string digits;
    // Place of the decimal point relative to the first digit: 1234.5 is "12345" with scale 4, 1200
    // is "12" with scale 4, and 0.05 is "5" with scale -1.
    int scale{0};
};

// What a value is formatted from. A double is first cut to 15 significant digits (a float to 7), so
// binary noise never shows: 1.005 with "N2" is "1.01" and 0.1 + 0.2 is "0.3". Only "R" and the general
// and exponent formats asked for more digits than that see up to 17 (a float's 9).
struct Source {
    Number exact;            // every digit of the value
    Number roundTrip;        // "R": the shorter of the two budgets that reads back as the same value
    int roundTripDigits{0};  // that budget: also where "R" switches to exponent notation
    int defaultDigits{0};    // 15 for a double, 7 for a float, 0 for an integer (all digits)
    int maxDigits{0};        // 17 for a double, 9 for a float
    bool isInteger{false};
    // Width that "X" masks the value to; no other format reads it.
    int integerBits{64};
    // The value's own bits, sign-extended to 64, because the digits above hold only a magnitude
    // and "X" needs the negative pattern.
    unsigned long long twosComplement{0};
};

constexpr int kMaxPrecision = 99;

// The scale stays as it is while a digit is left, since digits are counted from the front: "1200"
// with scale 4 becomes "12" with scale 4, still 1200.
void TrimTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

// Parses "d.ddde+XX" (what printf %e and to_chars scientific write) into a Number.
Number FromScientific(std::string_view text, bool negative) {
    Number n;
    n.negative = negative;
    const std::size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    for (char c : mantissa)
        if (c >= '0' && c <= '9') n.digits += c;
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        // from_chars does not accept a leading plus, which printf writes in "e+03".
        if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    }
    std::size_t lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == '0') ++lead;
    // Zero returns here with its sign still set, so -0.0 stays negative until RoundNumber clears
    // it.
    if (lead == n.digits.size()) {
        n.digits.clear();
        n.scale = 0;
        return n;
    }
    n.digits.erase(0, lead);
    // The mantissa has one digit before the point while a Number has none, hence the + 1:
    // "1.5e+03" gives "15" with scale 4, that is 0.15 x 10^4. Each leading zero removed lowers the
    // scale by one.
    n.scale = exponent + 1 - static_cast<int>(lead);
    TrimTrailingZeros(n);
    return n;
}

// Needs a finite value. The digits must be exact because RoundNumber looks only at the first digit
// it drops; digits already rounded once could tip a later rounding the wrong way.
Number ExactDigits(double value) {
    // glibc prints the exact binary value. A finite double m x 2^k (m odd) has exactly -k decimals when
    // k < 0, so asking for that many significant digits, plus slack for the estimate of the leading
    // power of ten, loses nothing; 770 would cover every double but costs far more for ordinary ones.
    const double magnitude = std::fabs(value);
    int precision = 17;
    // Zero has to skip this block: its logarithm is not finite, and the loop that strips low zero
    // bits would never end.
    if (magnitude != 0) {
        int binaryExponent = 0;
        double mantissa = std::frexp(magnitude, &binaryExponent);  // magnitude = mantissa x 2^binaryExponent
        // The mantissa lies in [0.5, 1), so 53 binary places turn it into a whole number without
        // loss.
        long long bits = static_cast<long long>(std::ldexp(mantissa, 53));
        int k = binaryExponent - 53;
        while ((bits & 1) == 0) {
            bits >>= 1;
            ++k;
        }
        const int leading = static_cast<int>(std::floor(std::log10(magnitude)));
        // For 0.1, the odd form has k = -55 and leading is -1, so the precision is -1 + 2 + 55 =
        // 56, enough for its 55 decimals. The lower bound of 17 serves short values such as 0.5,
        // where the sum is only 2.
        precision = std::clamp(leading + 2 + (k < 0 ? -k : 0), 17, 770);
    }
    // The extra 32 bytes hold the first digit, the point, the exponent and the terminating null.
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 32);
    std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, magnitude);
    return FromScientific(buffer.data(), std::signbit(value));
}

Number IntegerDigits(long long value) {
    Number n;
    n.negative = value < 0;
    // The negation is done unsigned because the smallest long long has no positive counterpart;
    // this way it gives 9223372036854775808.
    const unsigned long long magnitude =
        n.negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (magnitude != 0) n.digits = std::to_string(magnitude);
    // Set before the zeros are trimmed, so that 1200 keeps scale 4 once its digits are "12".
    n.scale = static_cast<int>(n.digits.size());
    TrimTrailingZeros(n);
    return n;
}

// Keeps `pos` digits (counted from the first), rounding the rest half away from zero.
void RoundNumber(Number& n, int pos) {
    // A negative `pos` is allowed and means that even the first digit lies too far right to count;
    // neither loop nor carry runs and the number becomes zero.
    int i = 0;
    const int count = static_cast<int>(n.digits.size());
    while (i < pos && i < count) ++i;
    // The carry passes over nines, which would turn into trailing zeros and are dropped anyway.
    // The digit it stops at is below '9', so adding one to the character is enough.
    if (i == pos && i < count && n.digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++n.digits[static_cast<std::size_t>(i - 1)];
        } else {
            // The carry ran off the front: 9.96 kept to two digits is "996" with scale 1 and
            // becomes "1" with scale 2, that is 10. With `pos` 0 the same path rounds 0.6 up to 1.
            ++n.scale;
            n.digits = '1';  // a char: g++ 12's -Wrestrict misfires on "1"
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    n.digits.resize(static_cast<std::size_t>(std::max(i, 0)));
    // A value that rounds to zero, and -0 itself, is written without a sign.
    if (n.digits.empty()) {
        n.negative = false;
        n.scale = 0;
    }
}

// A budget of 0, as integers have, means no limit and leaves the digits untouched.
Number Rounded(Number n, int significantDigits) {
    if (significantDigits > 0) RoundNumber(n, significantDigits);
    return n;
}

// The digits a standard format starts from; `wide` asks for the larger budget.
Number StandardDigits(const Source& src, bool wide) {
    return Rounded(src.exact, wide ? src.maxDigits : src.defaultDigits);
}

// Reads as '0' on both sides of the stored digits. AppendFixed relies on this for trailing zeros
// (1200 is only "12") and for zeros right after the point, where the index is negative: 0.05 has
// scale -1, so its first decimal is index -1.
char DigitAt(const Number& n, int index) {
    return (index >= 0 && index < static_cast<int>(n.digits.size())) ? n.digits[static_cast<std::size_t>(index)] : '0';
}

// The integer part with group separators (every three digits) when `grouped`, then the fraction.
void AppendFixed(std::string& out, const Number& n, int decimals, bool grouped, const Culture& c) {
    // Writes no sign and does not round: callers must have cut `n` to `decimals` places, or the
    // remaining digits are simply left out.
    std::string integer;
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) integer += DigitAt(n, i);
    } else {
        integer = "0";
    }
    if (grouped && integer.size() > 3) {
        std::string withGroups;
        // The leading group takes the one to three digits left over, so "1234567" starts with one
        // digit and becomes 1,234,567 with a comma as separator.
        const std::size_t first = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
        withGroups.append(integer, 0, first);
        for (std::size_t i = first; i < integer.size(); i += 3) {
            withGroups += c.GroupSeparator();
            withGroups.append(integer, i, 3);
        }
        integer = std::move(withGroups);
    }
    out += integer;
    if (decimals > 0) {
        out += c.DecimalSeparator();
        for (int i = 0; i < decimals; ++i) out += DigitAt(n, n.scale + i);
    }
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool positiveSign, const Culture& c) {
    out += letter;
    if (exponent < 0) {
        out += c.NegativeSign();
        exponent = -exponent;
    } else if (positiveSign) {
        out += c.PositiveSign();
    }
    std::string digits = std::to_string(exponent);
    // A minimum only: 5 with three digits is "005", while a longer exponent is written whole.
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// Puts `number` into a pattern such as "-n %" where "n" stands for the digits.
std::string ApplyPattern(std::string_view pattern, const std::string& number, const Culture& c) {
    std::string out;
    // The digits are inserted whole and not scanned again, so nothing inside `number` is taken for
    // a pattern character.
    for (char ch : pattern) {
        if (ch == 'n') out += number;
        else if (ch == '-') out += c.NegativeSign();
        else out += ch;
    }
    return out;
}

std::string ReplaceCurrencySign(std::string text, const Culture& c) {
    const std::string sign = "\xC2\xA4";
    if (c.CurrencySymbol() == sign) return text;
    // The search resumes after the inserted symbol, so a symbol that itself contains the sign is
    // not replaced again and the loop ends.
    for (std::size_t at = text.find(sign); at != std::string::npos;
         at = text.find(sign, at + c.CurrencySymbol().size()))
        text.replace(at, sign.size(), c.CurrencySymbol());
    return text;
}

// Expects digits already rounded to the caller's budget; `maxDigits` only decides when the
// exponent form takes over.
std::string FormatGeneral(Number n, int maxDigits, char letter, const Culture& c) {
    std::string out;
    if (n.negative) out += c.NegativeSign();
    // 0.0001 has scale -3 and is written out, while 0.00001 has scale -4 and becomes "1E-05". On
    // the large side, 1234567 with "G3" has scale 7, above 3, and becomes "1.23E+06".
    const bool scientific = n.scale > maxDigits || n.scale < -3;
    if (scientific) {
        out += DigitAt(n, 0);
        if (n.digits.size() > 1) {
            out += c.DecimalSeparator();
            out.append(n.digits, 1, std::string::npos);
        }
        AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter == 'g' ? 'e' : 'E', 2, true, c);
        return out;
    }
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) out += DigitAt(n, i);
    } else {
        out += '0';
    }
    // More digits than integer places means there is a fraction. For 0.05 the size 1 exceeds scale
    // -1, so one zero goes in after the point before the "5". Zero has neither digits nor scale
    // and stays "0".
    if (static_cast<int>(n.digits.size()) > n.scale) {
        out += c.DecimalSeparator();
        for (int i = n.scale; i < 0; ++i) out += '0';
        out.append(n.digits, static_cast<std::size_t>(std::max(n.scale, 0)), std::string::npos);
    }
    return out;
}

// A standard format is one ASCII letter with an optional precision of one or two digits; anything
// longer ("N100") is a custom pattern of literals and placeholders.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty()) return false;
    const char first = format[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
    // -1 stands for no precision given, which each format letter replaces with its own default.
    precision = -1;
    if (format.size() > 1) {
        int p = 0;
        for (std::size_t i = 1; i < format.size(); ++i) {
            if (format[i] < '0' || format[i] > '9') return false;
            p = p * 10 + (format[i] - '0');
            // Checked after each digit, so `p` cannot overflow on a long run. The limit is on the
            // value, not the length: "N007" is read as "N7".
            if (p > kMaxPrecision) return false;
        }
        precision = p;
    }
    letter = first;
    return true;
}

// Returns empty for an unknown letter and for one that does not suit the kind of number: "D" and
// "X" take integers only, "R" floating values only.
std::optional<std::string> FormatStandard(const Source& src, char letter, int precision, const Culture& c) {
    const char upper = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
    Number n = StandardDigits(src, false);
    std::string body;
    switch (upper) {
        case 'N':
        case 'F': {
            const int p = precision < 0 ? 2 : precision;
            // Scale plus decimals is the count of digits to keep: 1234.567 with "N2" keeps 4 + 2 =
            // 6 digits and gives 1,234.57. The sign is read only after this, so that -0.001 comes
            // out as "0.00".
            RoundNumber(n, n.scale + p);
            AppendFixed(body, n, p, upper == 'N', c);
            return n.negative ? c.NegativeSign() + body : body;
        }
        case 'P': {
            const int p = precision < 0 ? 2 : precision;
            // Multiplies by 100 by moving the point, which adds no binary error. Zero is left
            // alone because its scale must stay 0.
            if (!n.digits.empty()) n.scale += 2;
            RoundNumber(n, n.scale + p);
            AppendFixed(body, n, p, true, c);
            return ApplyPattern(n.negative ? c.PercentNegativePattern() : c.PercentPositivePattern(), body, c);
        }
        case 'C': {
            const int p = precision < 0 ? 2 : precision;
            // Rounding comes before the choice of pattern, so an amount that rounds to zero takes
            // the positive one.
            RoundNumber(n, n.scale + p);
            AppendFixed(body, n, p, true, c);
            std::string pattern = n.negative ? c.CurrencyNegativePattern() : c.CurrencyPositivePattern();
            return ReplaceCurrencySign(ApplyPattern(pattern, body, c), c);
        }
        case 'E': {
            const int p = precision < 0 ? 6 : precision;
            // "E" writes one digit before the point and p after it, so a double needs the wide
            // budget from "E15" on. An integer's budgets are both 0, which keeps all its digits
            // either way.
            n = StandardDigits(src, p + 1 > src.defaultDigits);
            RoundNumber(n, p + 1);
            std::string out = n.negative ? c.NegativeSign() : std::string();
            out += DigitAt(n, 0);
            if (p > 0) {
                out += c.DecimalSeparator();
                for (int i = 1; i <= p; ++i) out += DigitAt(n, i);
            }
            AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true, c);
            return out;
        }
        case 'R':
            if (src.isInteger) return std::nullopt;
            return FormatGeneral(src.roundTrip, src.roundTripDigits, 'G', c);
        case 'G': {
            // "G0" is the same as "G". For an integer the limit is at least its scale, so the
            // exponent form is never chosen: 1200 has two digits but a limit of 4.
            if (precision <= 0) {
                if (src.isInteger)
                    return FormatGeneral(n, std::max(static_cast<int>(n.digits.size()), n.scale), letter, c);
                return FormatGeneral(n, src.defaultDigits, letter, c);
            }
            n = StandardDigits(src, precision > src.defaultDigits);
            RoundNumber(n, precision);
            return FormatGeneral(n, precision, letter, c);
        }
        case 'D': {
            if (!src.isInteger) return std::nullopt;
            std::string digits = n.digits.empty() ? "0" : std::string();
            for (int i = 0; i < n.scale; ++i) digits += DigitAt(n, i);
            // Zeros are added before the sign is, so -5 with "D3" is "-005" and the sign does not
            // count towards the width.
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return n.negative ? c.NegativeSign() + digits : digits;
        }
        case 'X': {
            if (!src.isInteger) return std::nullopt;
            const char* alphabet = letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
            unsigned long long v = src.twosComplement;
            // Cuts the sign extension down to the declared width: -1 in 32 bits is FFFFFFFF, not
            // sixteen Fs. A width of 64 is skipped because shifting by the full width is
            // undefined.
            if (src.integerBits < 64) v &= (1ULL << src.integerBits) - 1;
            std::string digits;
            // Runs at least once so that zero still yields "0".
            do {
                digits.insert(digits.begin(), alphabet[v & 0xF]);
                v >>= 4;
            } while (v != 0);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return digits;
        }
        default:
            return std::nullopt;
    }
}

// The start of section `section` (0, 1 or 2) of a custom pattern, or 0 when it is missing or empty.
std::size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        if (ch == '\'' || ch == '"') {
            // Quoted text and escaped characters are stepped over, so a ';' inside them does not
            // end a section.
            while (src < f.size() && f[src++] != ch) {}
        } else if (ch == '\\') {
            if (src < f.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            // An empty section falls back to the first: in "0.0;;z" negatives use "0.0" and zero
            // uses "z".
            if (src < f.size() && f[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// Compares the three UTF-8 bytes of the per mille sign. `at` must not lie past the end of `f`, or
// substr throws.
bool IsPerMille(std::string_view f, std::size_t at) { return f.substr(at, 3) == "\xE2\x80\xB0"; }

// Length of the UTF-8 sequence that starts at `at`, so an escaped character is copied whole.
std::size_t SequenceLength(std::string_view f, std::size_t at) {
    // `at` must be inside `f`. A stray continuation byte counts as one, and a sequence cut off by
    // the end of the pattern is shortened to what is there.
    const auto lead = static_cast<unsigned char>(f[at]);
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(len, f.size() - at);
}

// Works in two passes over one section of the pattern: the first counts placeholders and finds
// scaling, grouping and exponent, the second writes. Both must agree on what is quoted, escaped or
// an exponent, so a change to one pass's syntax belongs in the other too.
std::string FormatCustom(Number n, std::string_view f, const Culture& c) {
    std::size_t section = FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0;
    bool scientific = false, thousandSeps = false;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;

    // Repeats at most once, when rounding leaves zero and another section applies. The second
    // round finds no digits, so the scale is not adjusted twice.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandSeps = false;
        scaleAdjust = 0;
        std::size_t src = section;
        while (src < f.size() && f[src] != ';') {
            const char ch = f[src++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // For "#,##0.00" the first '0' is placeholder 3, the point comes after 4 and
                    // the last '0' ends at 6.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma counts only after a placeholder and before the point. Neighbouring
                    // commas add up in thousandCount; a comma at a later position proves that the
                    // earlier one asked for grouping.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < f.size() && f[src++] != ch) {}
                    break;
                case '\\':
                    if (src < f.size()) ++src;
                    break;
                case 'E':
                case 'e':
                    // An 'E' is an exponent only when a zero follows, directly or after a sign;
                    // otherwise it is literal text.
                    if ((src < f.size() && f[src] == '0') ||
                        (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                        while (++src < f.size() && f[src] == '0') {}
                        scientific = true;
                    }
                    break;
                default:
                    if (IsPerMille(f, src - 1)) {
                        scaleAdjust += 3;
                        src += 2;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the point divide by 1000 each: 1234567890 with "0,," drops from
            // scale 10 to 4 and is written 1235. Commas further left turn on group separators
            // instead.
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // The exponent form keeps one significant digit per placeholder. Otherwise it is the
            // integer digits plus the placeholders after the point: 1234.567 with "0.00" keeps 4 +
            // 3 - 1 = 6.
            const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
            RoundNumber(n, pos);
            if (n.digits.empty()) {
                // The number became zero only through rounding, so the zero section takes over.
                // Without one this gives the first section, which moves -0.01 with "0.0;(0.0)"
                // from the bracketed form to "0.0".
                const std::size_t zero = FindSection(f, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // From here both are measured from the point: firstDigit is how many integer digits are
    // forced, lastDigit is minus the number of forced decimals. "#,##0.00" gives 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place of the next digit, counted down to 1 just before the point and 0
        // just after it. A positive `adjust` is the number of integer digits beyond the
        // placeholders, a negative one the placeholders with no digit of their own: 12 with "0000"
        // has digPos 4 and adjust -2.
        digPos = std::max(n.scale, decimalPos);
        adjust = n.scale - decimalPos;
    }

    // Where group separators go, counted in digits from the decimal point.
    std::vector<int> separatorAt;
    if (thousandSeps && !c.GroupSeparator().empty()) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        // Forced zeros are grouped as well, so the larger of the real and the forced integer
        // digits counts. Seven digits give separators at 3 and 6.
        const int numDigits = std::max(firstDigit, totalDigits);
        for (int total = 3; numDigits > total; total += 3) separatorAt.push_back(total);
    }
    // Starts at the highest separator because digits are written from left to right.
    int separatorIndex = static_cast<int>(separatorAt.size()) - 1;

    std::string out;
    // Only the first section gets an automatic sign; a negative section supplies its own, as in
    // "(0)". With scale 0 the sign waits until the end, where it is added only if something was
    // written.
    if (n.negative && section == 0 && n.scale != 0) out += c.NegativeSign();

    auto emitDigit = [&](char digit) {
        // Compares digPos as it stands, so callers must lower it after this call, not before.
        out += digit;
        if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
            digPos == separatorAt[static_cast<std::size_t>(separatorIndex)] + 1) {
            out += c.GroupSeparator();
            --separatorIndex;
        }
    };

    std::size_t cur = 0;
    auto nextDigit = [&]() -> char { return cur < n.digits.size() ? n.digits[cur++] : '\0'; };
    bool decimalWritten = false;
    std::size_t src = section;
    while (src < f.size() && f[src] != ';') {
        const char ch = f[src++];
        // Surplus integer digits all go out at the first placeholder or point: 1234 with "0-0"
        // gives "123-4". Including '.' lets a pattern such as ".0" still write the integer part of
        // 12.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                const char d = nextDigit();
                emitDigit(d != '\0' ? d : '0');
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char d;
                // No digit belongs to this place, so it is a zero if forced and nothing if not.
                // Raising `adjust` to 0 is what lets the real digits start at the right
                // placeholder.
                if (adjust < 0) {
                    ++adjust;
                    d = digPos <= firstDigit ? '0' : '\0';
                } else {
                    d = nextDigit();
                    // The digits have run out: zeros continue through the integer part and the
                    // forced decimals, then stop, so 1.5 with "0.0#" stays "1.5".
                    if (d == '\0') d = digPos > lastDigit ? '0' : '\0';
                }
                if (d != '\0') emitDigit(d);
                // The place advances even when nothing was written, which keeps the point and the
                // separators aligned.
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only if a decimal will follow: 5 is "5" with "0.##" but "5.0"
                // with "0.0".
                if (lastDigit < 0 || (decimalPos < digitCount && cur < n.digits.size())) {
                    out += c.DecimalSeparator();
                    decimalWritten = true;
                }
                break;
            case '%':
                out += c.PercentSymbol();
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < f.size() && f[src] != ch) out += f[src++];
                if (src < f.size()) ++src;
                break;
            case '\\':
                if (src < f.size()) {
                    const std::size_t len = SequenceLength(f, src);
                    out.append(f.substr(src, len));
                    src += len;
                }
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int zeros = 0;
                if (scientific) {
                    // This zero is counted here because the loop below steps over it before
                    // testing; after a sign the same step lands on the first zero instead.
                    if (src < f.size() && f[src] == '0') {
                        ++zeros;
                    } else if (src + 1 < f.size() && f[src] == '+' && f[src + 1] == '0') {
                        positiveSign = true;
                    } else if (src + 1 < f.size() && f[src] == '-' && f[src + 1] == '0') {
                    } else {
                        out += ch;
                        break;
                    }
                    while (++src < f.size() && f[src] == '0') ++zeros;
                    zeros = std::min(zeros, 10);
                    // The placeholders before the point take up that many digits: 1234.5 with
                    // "0.00E+0" has scale 4 and one integer placeholder, so the exponent is 3 and
                    // the text "1.23E+3".
                    const int exponent = n.digits.empty() ? 0 : n.scale - decimalPos;
                    AppendExponent(out, exponent, ch, zeros, positiveSign, c);
                    // One exponent is written per number; a later "E0" in the section is copied as
                    // text.
                    scientific = false;
                } else {
                    out += ch;
                    if (src < f.size()) {
                        if (f[src] == '+' || f[src] == '-') out += f[src++];
                        while (src < f.size() && f[src] == '0') out += f[src++];
                    }
                }
                break;
            }
            default:
                if (IsPerMille(f, src - 1)) {
                    out += c.PerMilleSymbol();
                    src += 2;
                } else {
                    out += ch;
                }
                break;
        }
    }
    if (n.negative && section == 0 && n.scale == 0 && !out.empty()) out.insert(0, c.NegativeSign());
    return out;
}

std::optional<std::string> FormatSource(const Source& src, std::string_view format, const Culture& c) {
    char letter = 'G';
    int precision = -1;
    if (format.empty()) return FormatStandard(src, 'G', -1, c);
    // A lone letter is always a standard format, so an unknown one yields an empty optional and is
    // not tried as a custom pattern.
    if (ParseStandard(format, letter, precision)) return FormatStandard(src, letter, precision, c);
    return FormatCustom(StandardDigits(src, false), format, c);
}

std::optional<std::string> FormatNonFinite(double value, const Culture& c) {
    if (std::isnan(value)) return c.NaNSymbol();
    if (std::isinf(value)) return value > 0 ? c.PositiveInfinitySymbol() : c.NegativeInfinitySymbol();
    return std::nullopt;
}

// `value` keeps the caller's type, which selects the matching overload: a float is still cut to 7
// digits here. The empty format means "G", which applies to every number, so this call cannot fail
// in turn.
std::string OrGeneral(std::optional<std::string> text, std::string_view format, auto value, const Culture& c) {
    if (text) return *text;
    LogWarning("number format \"{}\" does not apply, writing the general form", format);
    return TryFormatNumber(value, "", c).value_or(std::string());
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

bool ConsumePrefix(std::string_view& s, const std::string& prefix) {
    // Refusing an empty prefix matters to ScanFloat: an empty group separator would otherwise
    // match without consuming anything and loop forever.
    if (prefix.empty() || s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Reads [sign] digits [groups] [decimal digits] [exponent] into a canonical "-ddd.ddde±x" text.
std::optional<std::string> ScanFloat(std::string_view s, const Culture& c) {
    s = TrimWhite(s);
    std::string canonical;
    if (ConsumePrefix(s, c.NegativeSign())) canonical += '-';
    else ConsumePrefix(s, c.PositiveSign());
    bool digits = false, decimal = false;
    while (!s.empty()) {
        const char ch = s.front();
        if (ch >= '0' && ch <= '9') {
            canonical += ch;
            digits = true;
            s.remove_prefix(1);
        } else if (!decimal && ConsumePrefix(s, c.DecimalSeparator())) {
            canonical += '.';
            decimal = true;
        } else if (!decimal && digits && ConsumePrefix(s, c.GroupSeparator())) {
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        std::string_view rest = s.substr(1);
        std::string exponent = "e";
        if (ConsumePrefix(rest, c.NegativeSign())) exponent += '-';
        else ConsumePrefix(rest, c.PositiveSign());
        bool expDigits = false;
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            exponent += rest.front();
            rest.remove_prefix(1);
            expDigits = true;
        }
        // An 'e' without digits after it rejects the whole text instead of being left over.
        if (!expDigits) return std::nullopt;
        canonical += exponent;
        s = rest;
    }
    if (!s.empty()) return std::nullopt;
    return canonical;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text, const Culture& culture) {
    auto canonical = ScanFloat(text, culture);
    if (!canonical) return std::nullopt;
    T value = 0;
    auto [ptr, ec] = std::from_chars(canonical->data(), canonical->data() + canonical->size(), value);
    // Text too large for the type, such as "1e400" for a double, is rejected and does not become
    // infinity.
    if (ec != std::errc() || ptr != canonical->data() + canonical->size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The 15 (or 7) digit form when it reads back as the same value, else the 17 (or 9) digit one.
template <typename T>
void SetRoundTrip(Source& src, T value) {
    Number shorter = StandardDigits(src, false);
    std::string text = shorter.negative ? "-0." : "0.";
    text += shorter.digits.empty() ? "0" : shorter.digits;
    text += 'e' + std::to_string(shorter.scale);
    T back = 0;
    // from_chars leaves `back` at 0 when the short form is out of range. The largest double does
    // this, since its 15 digits round up past the limit, and the mismatch then selects the wide
    // form.
    std::from_chars(text.data(), text.data() + text.size(), back);
    const bool wide = back != value;
    // For 0.1 + 0.2 the 15 digits give 0.3, which is a different double, so "R" writes
    // 0.30000000000000004.
    src.roundTrip = wide ? StandardDigits(src, true) : std::move(shorter);
    src.roundTripDigits = wide ? src.maxDigits : src.defaultDigits;
}

template <typename T>
std::optional<std::string> TryFormatFloating(T value, int defaultDigits, int maxDigits, std::string_view format,
                                             const Culture& culture) {
    // Must come first: ExactDigits cannot take apart an infinity or a NaN. The format plays no
    // part for these values.
    if (auto special = FormatNonFinite(static_cast<double>(value), culture)) return special;
    Source src;
    src.exact = ExactDigits(static_cast<double>(value));
    src.defaultDigits = defaultDigits;
    src.maxDigits = maxDigits;
    // Both budgets and the exact digits have to be set by now, because SetRoundTrip rounds from
    // them.
    SetRoundTrip(src, value);
    return FormatSource(src, format, culture);
}

}  // namespace

std::optional<std::string> TryFormatNumber(double value, std::string_view format, const Culture& culture) {
    return TryFormatFloating(value, 15, 17, format, culture);
}

std::optional<std::string> TryFormatNumber(float value, std::string_view format, const Culture& culture) {
    return TryFormatFloating(value, 7, 9, format, culture);
}

// `bits` is the width of the caller's original integer type and must be 1 to 64. It changes only
// "X": -1 with 16 bits is FFFF.
std::optional<std::string> TryFormatInteger(long long value, int bits, std::string_view format,
                                            const Culture& culture) {
    Source src;
    src.exact = IntegerDigits(value);
    src.isInteger = true;
    src.twosComplement = static_cast<unsigned long long>(value);
    src.integerBits = bits;
    return FormatSource(src, format, culture);
}

std::optional<std::string> TryFormatNumber(long long value, std::string_view format, const Culture& culture) {
    return TryFormatInteger(value, 64, format, culture);
}

std::string FormatNumber(double value, std::string_view format, const Culture& culture) {
    return OrGeneral(TryFormatNumber(value, format, culture), format, value, culture);
}

std::string FormatNumber(float value, std::string_view format, const Culture& culture) {
    return OrGeneral(TryFormatNumber(value, format, culture), format, value, culture);
}

std::string FormatNumber(long long value, std::string_view format, const Culture& culture) {
    return OrGeneral(TryFormatNumber(value, format, culture), format, value, culture);
}

std::optional<double> ParseDouble(std::string_view text, const Culture& culture) {
    return ParseFloating<double>(text, culture);
}

std::optional<float> ParseFloat(std::string_view text, const Culture& culture) {
    return ParseFloating<float>(text, culture);
}

// Accepts surrounding white space, one leading sign and plain digits; group separators, a decimal
// part or an exponent make it fail.
std::optional<long long> ParseInt64(std::string_view text, const Culture& culture) {
    std::string_view s = TrimWhite(text);
    bool negative = false;
    if (ConsumePrefix(s, culture.NegativeSign())) negative = true;
    else ConsumePrefix(s, culture.PositiveSign());
    if (s.empty()) return std::nullopt;
    unsigned long long magnitude = 0;
    // The negative range reaches one further than the positive one.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        const unsigned d = static_cast<unsigned>(ch - '0');
        // Tested before multiplying, so the magnitude never passes the limit: after
        // 922337203685477580 a positive number may still take a 7 but not an 8.
        if (magnitude > (limit - d) / 10) return std::nullopt;
        magnitude = magnitude * 10 + d;
    }
    // Negated while unsigned, so the smallest long long comes out without signed overflow.
    if (negative) return static_cast<long long>(0ULL - magnitude);
    return static_cast<long long>(magnitude);
}

std::optional<int> ParseInt32(std::string_view text, const Culture& culture) {
    auto value = ParseInt64(text, culture);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace engine::text

// The general date-time reader (ParseDate): the forms a server writes, read as .NET's DateTime.Parse
// reads them (Mono's, checked against it by the differential test) for the culture in use:
//  - numbers joined by "/", "-", "." or spaces are a date; a first number of three or more digits is
//    the year (year, month, day), otherwise the culture's order decides (month first in the invariant
//    culture, day first in "es-ES"); two numbers are a year and a month (the 1st) when one has three or
//    more digits, else a day and a month of the current year; a year of one or two digits is 1930..2029;
//  - month and day names of the culture or of English, whole or abbreviated, in any case; a day name
//    must be the date's own; "de" between the parts in "es-ES";
//  - a time of day "H:m", "H:m:s" and "H:m:s.f" (any number of digits), or an hour alone before the
//    AM/PM mark; the culture's marks and "AM"/"PM"; the time may come before or after the date, after a
//    space, a comma or "T"; a time alone is today;
//  - "Z", "GMT" or an offset ("+hh", "+hh:mm", "+hhmm") after the time: the text is a moment elsewhere,
//    and the result is that moment in this machine's local time.
#include "platform/text/DateFormat.h"

#include "platform/text/Unicode.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

namespace engine::text {
namespace {

struct Token {
    enum Kind { Number, Month, DayName, AmPm, Utc, DateWord, TimeMark, Separator, Space };
    Kind kind;
    int value{0};   // number value (capped), month 1..12, day 0..6, 0 AM / 1 PM
    int digits{0};  // Number: how many digits
    char separator{0};
    int leading{0};  // Number: its first three digits, as a fraction of a second reads them (".5" is 500)
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The length of `word` when the text at `at` starts with it, ignoring case, and the word does not run
// on into more letters; 0 otherwise.
std::size_t Matches(std::string_view text, std::size_t at, std::string_view word) {
    if (word.empty() || at + word.size() > text.size()) return 0;
    if (ToUpper(text.substr(at, word.size())) != ToUpper(word)) return 0;
    const std::size_t end = at + word.size();
    if (IsLetter(word.back()) && end < text.size() && IsLetter(text[end])) return 0;
    return word.size();
}

class Lexer {
public:
    Lexer(std::string_view text, const Culture& culture) : m_text(text), m_culture(culture) {}

    bool Run(std::vector<Token>& out) {
        std::size_t at = 0;
        while (at < m_text.size()) {
            const char c = m_text[at];
            if (IsSpace(c)) {
                while (at < m_text.size() && IsSpace(m_text[at])) ++at;
                out.push_back({Token::Space});
            } else if (IsDigit(c)) {
                Token t{Token::Number};
                long long v = 0;
                while (at < m_text.size() && IsDigit(m_text[at])) {
                    if (v < 100000000) v = v * 10 + (m_text[at] - '0');
                    if (t.digits < 3) t.leading = t.leading * 10 + (m_text[at] - '0');
                    ++t.digits;
                    ++at;
                }
                for (int k = t.digits; k < 3; ++k) t.leading *= 10;
                t.value = static_cast<int>(v);
                out.push_back(t);
            } else if (std::size_t n = Word(at, out)) {
                at += n;
            } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ':' || c == '+') {
                out.push_back({Token::Separator, 0, 0, c});
                ++at;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    // The longest name the text starts with: marks first (the Spanish ones hold spaces and dots), then
    // month and day names of the culture and of English.
    std::size_t Word(std::size_t at, std::vector<Token>& out) {
        const std::array<const Culture*, 2> cultures{&m_culture, &Culture::Invariant()};
        std::size_t best = 0;
        Token found{Token::Space};
        auto consider = [&](std::string_view word, Token t) {
            const std::size_t n = Matches(m_text, at, word);
            if (n > best) {
                best = n;
                found = t;
            }
        };
        for (const Culture* c : cultures) {
            consider(c->AmDesignator(), {Token::AmPm, 0});
            consider(c->PmDesignator(), {Token::AmPm, 1});
        }
        if (best) {
            out.push_back(found);
            return best;
        }
        for (const Culture* c : cultures) {
            for (int m = 1; m <= 12; ++m) {
                consider(c->MonthName(m), {Token::Month, m});
                consider(c->AbbreviatedMonthName(m), {Token::Month, m});
            }
            for (int d = 0; d < 7; ++d) {
                // A month keeps a name it shares with a day ("mar." is March and Tuesday).
                if (Matches(m_text, at, c->DayName(d)) > best) consider(c->DayName(d), {Token::DayName, d});
                if (Matches(m_text, at, c->AbbreviatedDayName(d)) > best)
                    consider(c->AbbreviatedDayName(d), {Token::DayName, d});
            }
        }
        consider("Z", {Token::Utc});
        consider("GMT", {Token::Utc});
        if (&m_culture == &Culture::SpanishSpain()) consider("de", {Token::DateWord});
        // "T" between a date and a time, as ISO 8601 writes it.
        if (!best && (m_text[at] == 'T' || m_text[at] == 't') && at + 1 < m_text.size() && IsDigit(m_text[at + 1]))
            consider(m_text.substr(at, 1), {Token::TimeMark});
        if (best) out.push_back(found);
        return best;
    }

    std::string_view m_text;
    const Culture& m_culture;
};

struct Parts {
    std::vector<Token> numbers;  // the date's numbers, in order
    std::vector<bool> beforeMonth;
    int month{0};
    int dayName{-1};
    bool hasTime{false};
    int hour{0}, minute{0}, second{0}, millisecond{0};
    int amPm{-1};
    bool hasZone{false};
    int offsetMinutes{0};
};

class Reader {
public:
    explicit Reader(const std::vector<Token>& tokens) : m_t(tokens) {}

    bool Run(Parts& p) {
        bool lastWasItem = false;  // an item (number, name, time) was read since the last separator
        char lastSeparator = 0;
        while (m_i < m_t.size()) {
            const Token& t = Peek();
            switch (t.kind) {
                case Token::Space:
                    ++m_i;
                    continue;
                case Token::Separator:
                    // Between two items only: "/", "-", "." in a date, "," anywhere, never twice.
                    if (!lastWasItem || t.separator == ':' || t.separator == '+') return false;
                    lastWasItem = false;
                    lastSeparator = t.separator;
                    ++m_i;
                    continue;
                case Token::TimeMark:
                    if (!lastWasItem || p.hasTime) return false;
                    lastWasItem = false;
                    ++m_i;
                    continue;
                case Token::Number:
                    if (lastWasItem && !PrecededBySpace()) return false;
                    if (StartsTime()) {
                        // A time follows a space, a comma or "T", never a date's own separator.
                        if (!lastWasItem && lastSeparator && lastSeparator != ',' && !PrecededBySpace()) return false;
                        if (p.hasTime || !Time(p)) return false;
                    } else {
                        p.numbers.push_back(t);
                        p.beforeMonth.push_back(p.month == 0);
                        ++m_i;
                    }
                    break;
                case Token::Month:
                    if (p.month) return false;
                    p.month = t.value;
                    ++m_i;
                    break;
                case Token::DayName:
                    if (p.dayName >= 0) return false;
                    p.dayName = t.value;
                    ++m_i;
                    break;
                case Token::DateWord:
                    ++m_i;
                    break;
                default:
                    return false;  // a mark or a zone without a time before it
            }
            lastWasItem = true;
            lastSeparator = 0;
        }
        return lastWasItem;
    }

private:
    const Token& Peek(std::size_t ahead = 0) const {
        static const Token kEnd{Token::Space};
        return m_i + ahead < m_t.size() ? m_t[m_i + ahead] : kEnd;
    }
    bool At(std::size_t ahead, Token::Kind kind, char separator = 0) const {
        if (m_i + ahead >= m_t.size()) return false;
        const Token& t = m_t[m_i + ahead];
        return t.kind == kind && (!separator || t.separator == separator);
    }
    bool PrecededBySpace() const { return m_i > 0 && m_t[m_i - 1].kind == Token::Space; }
    // "H:" or an hour followed by a mark ("2 PM").
    bool StartsTime() const {
        return At(1, Token::Separator, ':') || At(1, Token::AmPm) || (At(1, Token::Space) && At(2, Token::AmPm));
    }

    bool Time(Parts& p) {
        auto field = [this](int& value, int maxDigits) {
            if (!At(0, Token::Number) || Peek().digits > maxDigits) return false;
            value = Peek().value;
            ++m_i;
            return true;
        };
        p.hasTime = true;
        if (!field(p.hour, 2)) return false;
        if (At(0, Token::Separator, ':')) {
            ++m_i;
            if (!field(p.minute, 2)) return false;
            if (At(0, Token::Separator, ':')) {
                ++m_i;
                if (!field(p.second, 2)) return false;
                if (At(0, Token::Separator, '.') && At(1, Token::Number)) {
                    ++m_i;
                    // Digits past the milliseconds are below what a DateTime keeps.
                    p.millisecond = Peek().leading;
                    ++m_i;
                }
            }
        } else if (!(At(0, Token::AmPm) || (At(0, Token::Space) && At(1, Token::AmPm)))) {
            return false;
        }
        if (At(0, Token::Space) && At(1, Token::AmPm)) ++m_i;
        if (At(0, Token::AmPm)) {
            p.amPm = Peek().value;
            ++m_i;
        }
        return Zone(p);
    }

    bool Zone(Parts& p) {
        const std::size_t start = m_i;
        if (At(0, Token::Space)) ++m_i;
        if (At(0, Token::Utc)) {
            p.hasZone = true;
            ++m_i;
            return true;
        }
        if ((At(0, Token::Separator, '+') || At(0, Token::Separator, '-')) && At(1, Token::Number)) {
            const int sign = Peek().separator == '-' ? -1 : 1;
            const Token& h = Peek(1);
            int hours = 0, minutes = 0;
            if (h.digits <= 2) {
                hours = h.value;
                m_i += 2;
                if (At(0, Token::Separator, ':')) {
                    if (!At(1, Token::Number) || Peek(1).digits != 2) return false;
                    minutes = Peek(1).value;
                    m_i += 2;
                }
            } else if (h.digits == 4) {
                hours = h.value / 100;
                minutes = h.value % 100;
                m_i += 2;
            } else {
                return false;
            }
            if (hours > 14 || minutes > 59) return false;
            p.hasZone = true;
            p.offsetMinutes = sign * (hours * 60 + minutes);
            return true;
        }
        m_i = start;
        return true;
    }

    const std::vector<Token>& m_t;
    std::size_t m_i{0};
};

int FullYear(const Token& t) {
    if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

bool Resolve(const Parts& p, const Culture& culture, const DateTime& today, int& y, int& m, int& d) {
    const bool dayFirst = &culture == &Culture::SpanishSpain();
    const std::vector<Token>& n = p.numbers;
    y = today.year;
    m = today.month;
    d = today.day;
    if (p.month) {
        m = p.month;
        if (n.size() == 1) {
            if (n[0].digits >= 3) {
                y = n[0].value;
                d = 1;
            } else if (p.beforeMonth[0] && !dayFirst) {
                // A short number before the month reads as the year in the invariant culture ("5 Mar").
                y = FullYear(n[0]);
                d = 1;
            } else {
                d = n[0].value;
            }
        } else if (n.size() == 2) {
            const bool firstIsYear = n[0].digits >= 3 && n[1].digits <= 2;
            d = firstIsYear ? n[1].value : n[0].value;
            y = FullYear(firstIsYear ? n[0] : n[1]);
        } else {
            return false;
        }
        return true;
    }
    if (n.size() == 3) {
        if (n[1].digits > 2) return false;
        if (n[0].digits > 2) {
            if (n[2].digits > 2) return false;
            y = n[0].value;
            m = n[1].value;
            d = n[2].value;
        } else {
            m = dayFirst ? n[1].value : n[0].value;
            d = dayFirst ? n[0].value : n[1].value;
            y = FullYear(n[2]);
        }
        return true;
    }
    if (n.size() == 2) {
        if (n[0].digits > 2 && n[1].digits <= 2) {
            y = n[0].value;
            m = n[1].value;
            d = 1;
        } else if (n[1].digits > 2 && n[0].digits <= 2) {
            m = n[0].value;
            y = n[1].value;
            d = 1;
        } else if (n[0].digits <= 2 && n[1].digits <= 2) {
            m = dayFirst ? n[1].value : n[0].value;
            d = dayFirst ? n[0].value : n[1].value;
        } else {
            return false;
        }
        return true;
    }
    return n.empty() && p.hasTime;  // a time alone is today
}

// A moment given in UTC (broken down) as this machine's local time; empty when out of range.
std::optional<DateTime> UtcToLocal(const DateTime& utc) {
    const long long seconds =
        DaysFromCivil(utc.year, utc.month, utc.day) * 86400LL + utc.hour * 3600LL + utc.minute * 60LL + utc.second;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                    utc.millisecond);
}

}  // namespace

std::optional<DateTime> ParseDate(std::string_view text, const Culture& culture) {
    std::vector<Token> tokens;
    if (!Lexer(text, culture).Run(tokens)) return std::nullopt;
    Parts p;
    if (!Reader(tokens).Run(p)) return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!Resolve(p, culture, LocalTime::Now(), y, m, d)) return std::nullopt;
    int hour = p.hour;
    if (p.amPm >= 0 && hour <= 12) {  // past 12 the mark is ignored: "13:05 PM" is 13:05
        if (hour == 12) hour = p.amPm == 1 ? 12 : 0;
        else if (p.amPm == 1) hour += 12;
    }
    auto date = MakeDate(y, m, d, hour, p.minute, p.second, p.millisecond);
    if (!date) return std::nullopt;
    if (p.dayName >= 0 && date->dayOfWeek != p.dayName) return std::nullopt;
    if (!p.hasZone) return date;
    return UtcToLocal(AddWholeSeconds(*date, -60LL * p.offsetMinutes));
}

}  // namespace engine::text

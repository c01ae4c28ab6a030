/*
 * Computes with calendar dates, writes them by a pattern and reads them back. Adding seconds or
 * days goes through a count of seconds since 1970, adding months through a count of months, and
 * both stop at the ends of the years 1 to 9999. FormatDate expands a one-letter standard pattern
 * and then walks it run by run; ParseDateExact walks its pattern unexpanded while a Reader moves
 * through the text, and hands the fields to MakeDate, which refuses impossible dates. The day of
 * the week is worked out from the date wherever a new one is built.
 */
#include "platform/text/DateFormat.h"

#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>

namespace engine::text {
namespace {

constexpr long long kSecondsPerDay = 86400;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

const long long kMinDays = DaysFromCivil(1, 1, 1);
const long long kMaxDays = DaysFromCivil(9999, 12, 31);

DateTime WithDayOfWeek(DateTime t) {
    t.dayOfWeek = DayOfWeek(t);
    return t;
}

long long TotalSeconds(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600LL + t.minute * 60LL + t.second;
}

DateTime FromTotalSeconds(long long total, int millisecond) {
    const long long minTotal = kMinDays * kSecondsPerDay;
    const long long maxTotal = kMaxDays * kSecondsPerDay + kSecondsPerDay - 1;
    // Past either end the whole date is replaced, milliseconds too, which become 0 or 999.
    if (total < minTotal) return MinDate();
    if (total > maxTotal) return MaxDate();
    long long days = total / kSecondsPerDay;
    long long rest = total % kSecondsPerDay;
    // C++ division rounds towards zero, so before 1970 the remainder can be negative and has to
    // borrow a day: total -1 gives day 0 and rest -1, turned into day -1 and 86399, that is
    // 23:59:59 on 31 December 1969.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.millisecond = millisecond;
    return WithDayOfWeek(t);
}

// The width is a minimum and the sign is dropped: 7 at width 2 gives "07", 2024 at width 3 stays
// "2024".
std::string Padded(long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

std::size_t RepeatCount(std::string_view p, std::size_t at) {
    std::size_t n = 1;
    while (at + n < p.size() && p[at + n] == p[at]) ++n;
    return n;
}

// A single letter names a standard pattern; the rest of the table stands as .NET's.
std::string ExpandStandard(std::string_view pattern, const Culture& c) {
    // Everything but a single character is a custom pattern and passes unchanged. "%d" has two
    // characters, so it gets through here and FormatDate, which skips the '%', sees the custom
    // letter d.
    if (pattern.size() != 1) return std::string(pattern);
    // Compares addresses, so just the one object from SpanishSpain() gets the Spanish patterns.
    const bool spanish = &c == &Culture::SpanishSpain();
    switch (pattern[0]) {
        case 'd':
            return spanish ? "dd/MM/yyyy" : "MM/dd/yyyy";
        case 'D':
            return spanish ? "dddd, d 'de' MMMM 'de' yyyy" : "dddd, dd MMMM yyyy";
        case 't':
            return spanish ? "H:mm" : "HH:mm";
        case 'T':
            return spanish ? "H:mm:ss" : "HH:mm:ss";
        case 'g':
            return spanish ? "dd/MM/yyyy H:mm" : "MM/dd/yyyy HH:mm";
        case 'G':
            return spanish ? "dd/MM/yyyy H:mm:ss" : "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return spanish ? "d 'de' MMMM" : "MMMM dd";
        case 'y':
        case 'Y':
            return spanish ? "MMMM 'de' yyyy" : "yyyy MMMM";
        // The quotes keep these characters fixed; a bare ':' would be replaced by the culture's
        // time separator.
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
        case 'f':
            return ExpandStandard("D", c) + ' ' + ExpandStandard("t", c);
        case 'F':
            return ExpandStandard("D", c) + ' ' + ExpandStandard("T", c);
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";  // always with the invariant names
        default:
            LogWarning("date pattern \"{}\" is not a standard pattern", pattern);
            return {};
    }
}

// A cursor over the text: a successful read moves it past what was matched. Digits doesn't move it
// back after a failure, which works because ParseDateExact gives up at the first one.
struct Reader {
    std::string_view text;
    std::size_t at{0};

    bool Digits(int minCount, int maxCount, int& value) {
        int n = 0;
        long long v = 0;
        while (n < maxCount && at < text.size() && text[at] >= '0' && text[at] <= '9') {
            v = v * 10 + (text[at] - '0');
            ++at;
            ++n;
        }
        if (n < minCount) return false;
        value = static_cast<int>(v);
        return true;
    }

    bool Literal(std::string_view s) {
        if (text.substr(at, s.size()) != s) return false;
        at += s.size();
        return true;
    }

    // The longest month name of either culture that the text starts with, compared ignoring case.
    bool Name(const std::array<const Culture*, 2>& cultures, bool abbreviated, int& month) {
        std::size_t best = 0;
        for (const Culture* c : cultures) {
            for (int m = 1; m <= 12; ++m) {
                const std::string& name = abbreviated ? c->AbbreviatedMonthName(m) : c->MonthName(m);
                // The longest match matters: the text "may." fits both the English "May" and the
                // Spanish "may.", and taking the shorter would leave the stop behind to fail
                // against the rest of the pattern.
                if (name.size() <= best) continue;
                if (ToUpper(text.substr(at, name.size())) == ToUpper(name)) {
                    best = name.size();
                    month = m;
                }
            }
        }
        if (best == 0) return false;
        at += best;
        return true;
    }
};

}  // namespace

DateTime MinDate() { return WithDayOfWeek({1, 1, 1, 0, 0, 0, 0}); }

DateTime MaxDate() { return WithDayOfWeek({9999, 12, 31, 23, 59, 59, 999}); }

std::optional<DateTime> MakeDate(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    DateTime t{year, month, day, hour, minute, second, millisecond};
    if (!IsValidDate(t)) return std::nullopt;
    return WithDayOfWeek(t);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const DateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59 && t.millisecond >= 0 && t.millisecond <= 999;
}

int DayOfWeek(const DateTime& t) {
    const long long days = DaysFromCivil(t.year, t.month, t.day);
    // Adding 7 lifts the negative remainders of days before 1970: day -1 gives (-1 + 7 + 4) % 7 =
    // 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

// Goes from the year down to the millisecond, and the first difference decides; dayOfWeek is left
// out, as it follows from the rest.
int CompareDates(const DateTime& a, const DateTime& b) {
    const int fields[2][7] = {{a.year, a.month, a.day, a.hour, a.minute, a.second, a.millisecond},
                              {b.year, b.month, b.day, b.hour, b.minute, b.second, b.millisecond}};
    for (int i = 0; i < 7; ++i)
        if (fields[0][i] != fields[1][i]) return fields[0][i] < fields[1][i] ? -1 : 1;
    return 0;
}

DateTime DatePart(const DateTime& t) { return WithDayOfWeek({t.year, t.month, t.day, 0, 0, 0, 0}); }

DateTime AddWholeSeconds(const DateTime& t, long long seconds) {
    if (!IsValidDate(t)) return t;
    const long long limit = 400000LL * 366 * kSecondsPerDay;
    // The limit lies far beyond the whole range of dates, so it changes no result; it keeps the
    // sum from overflowing before FromTotalSeconds stops at the ends.
    seconds = std::clamp(seconds, -limit, limit);
    return FromTotalSeconds(TotalSeconds(t) + seconds, t.millisecond);
}

DateTime AddDays(const DateTime& t, long long days) {
    // The years 1 to 9999 hold about 3.65 million days, so a clamped count still ends at MinDate
    // or MaxDate, and the multiplication can't overflow.
    days = std::clamp(days, -4000000LL, 4000000LL);
    return AddWholeSeconds(t, days * kSecondsPerDay);
}

DateTime AddMonths(const DateTime& t, int months) {
    // Counts months from year 0, which lets years carry by themselves: January 2024 plus 1 is 2024
    // * 12 + 0 + 1 = 24289, back to year 2024 and month 2. An index under 12 lies before year 1.
    const long long index = static_cast<long long>(t.year) * 12 + (t.month - 1) + months;
    if (index < 12) return MinDate();
    if (index > 9999LL * 12 + 11) return MaxDate();
    DateTime r = t;
    r.year = static_cast<int>(index / 12);
    r.month = static_cast<int>(index % 12) + 1;
    // A day the new month lacks becomes its last: 31 January 2024 plus one month is 29 February,
    // and a month back from there is 29 January, not the 31st.
    r.day = std::min(t.day, DaysInMonth(r.year, r.month));
    return WithDayOfWeek(r);
}

std::string FormatDate(const DateTime& t, std::string_view patternIn, const Culture& culture) {
    const std::string pattern = ExpandStandard(patternIn, culture);
    // Asks for the pattern as given, since the expanded text no longer shows that it was the
    // standard one.
    const bool rfc1123 = patternIn == "r" || patternIn == "R";
    const Culture& c = rfc1123 ? Culture::Invariant() : culture;
    std::string out;
    const std::string_view p = pattern;
    for (std::size_t i = 0; i < p.size();) {
        const char ch = p[i];
        const std::size_t n = RepeatCount(p, i);
        switch (ch) {
            case 'd':
                // One or two letters write the number, three the short name, more the full one.
                // The name comes from DayOfWeek(t), so the field in t may be unset.
                if (n <= 2) out += Padded(t.day, static_cast<int>(n));
                else out += n == 3 ? c.AbbreviatedDayName(DayOfWeek(t)) : c.DayName(DayOfWeek(t));
                i += n;
                break;
            case 'M':
                if (n <= 2) out += Padded(t.month, static_cast<int>(n));
                else out += n == 3 ? c.AbbreviatedMonthName(t.month) : c.MonthName(t.month);
                i += n;
                break;
            case 'y':
                // For 2005, "y" gives 5, "yy" 05 and "yyyy" 2005; year 33 gives 0033 with four
                // letters.
                out += n <= 2 ? Padded(t.year % 100, static_cast<int>(n)) : Padded(t.year, static_cast<int>(n));
                i += n;
                break;
            case 'h':
                out += Padded(t.hour % 12 == 0 ? 12 : t.hour % 12, std::min<int>(static_cast<int>(n), 2));
                i += n;
                break;
            case 'H':
                out += Padded(t.hour, std::min<int>(static_cast<int>(n), 2));
                i += n;
                break;
            case 'm':
                out += Padded(t.minute, std::min<int>(static_cast<int>(n), 2));
                i += n;
                break;
            case 's':
                out += Padded(t.second, std::min<int>(static_cast<int>(n), 2));
                i += n;
                break;
            case 'f':
            case 'F': {
                const int width = std::min<int>(static_cast<int>(n), 7);
                // Cuts rather than rounds: 45 ms becomes "0450000", of which "ff" keeps "04".
                std::string digits = Padded(t.millisecond, 3) + "0000";
                digits.resize(static_cast<std::size_t>(width));
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With no fraction left, the point already written goes too, so second 5 with
                    // "ss.FFF" comes out as "05".
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                i += n;
                break;
            }
            case 't': {
                const std::string& designator = t.hour < 12 ? c.AmDesignator() : c.PmDesignator();
                out += n == 1 ? designator.substr(0, 1) : designator;
                i += n;
                break;
            }
            case 'g':
                out += "A.D.";  // the era, which the runtime writes alike in both cultures
                i += n;
                break;
            case 'z':
            case 'K':
                // No time zone is kept: write nothing rather than a wrong offset.
                i += n;
                break;
            case ':':
                out += c.TimeSeparator();
                ++i;
                break;
            case '/':
                out += c.DateSeparator();
                ++i;
                break;
            case '\'':
            case '"': {
                std::size_t j = i + 1;
                while (j < p.size() && p[j] != ch) {
                    if (p[j] == '\\' && j + 1 < p.size()) ++j;
                    out += p[j++];
                }
                i = j < p.size() ? j + 1 : j;
                break;
            }
            case '\\':
                if (i + 1 < p.size()) out += p[i + 1];
                i += 2;
                break;
            case '%':
                ++i;  // "%d" is the custom letter d on its own
                break;
            default:
                out += ch;
                ++i;
                break;
        }
    }
    return out;
}

// A lone letter is a custom one here, as standard patterns aren't expanded. Fields the pattern
// leaves out keep their starting values, 1 January of year 1 at midnight.
std::optional<DateTime> ParseDateExact(std::string_view text, std::string_view pattern) {
    Reader r{text};
    int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0, ms = 0;
    // -1 stands for a 12-hour value that was not read, as it does for pm below, which the end of
    // the method tells apart from 0.
    int hour12 = -1;
    int pm = -1;
    const std::array<const Culture*, 2> cultures{&Culture::Invariant(), &Culture::SpanishSpain()};
    const std::string_view p = pattern;
    for (std::size_t i = 0; i < p.size();) {
        const char ch = p[i];
        const std::size_t n = RepeatCount(p, i);
        // At most 9 digits, so the number fits an int; i still moves past the entire run.
        const int count = static_cast<int>(std::min<std::size_t>(n, 9));
        // One letter takes one or two digits, two letters exactly two.
        auto twoOrOne = [&](int& value) { return n == 1 ? r.Digits(1, 2, value) : r.Digits(2, 2, value); };
        bool ok = true;
        switch (ch) {
            case 'd':
                if (n <= 2) {
                    ok = twoOrOne(d);
                } else {
                    // A day name is read and ignored: the date decides the day of the week.
                    bool found = false;
                    // The first match will do, since no day name begins another; month names need
                    // the longest.
                    for (const Culture* c : cultures)
                        for (int w = 0; w < 7 && !found; ++w) {
                            const std::string& name = n == 3 ? c->AbbreviatedDayName(w) : c->DayName(w);
                            if (ToUpper(text.substr(r.at, name.size())) == ToUpper(name)) {
                                r.at += name.size();
                                found = true;
                            }
                        }
                    ok = found;
                }
                break;
            case 'M':
                ok = n <= 2 ? twoOrOne(mo) : r.Name(cultures, n == 3, mo);
                break;
            case 'y':
                if (n <= 2) {
                    ok = twoOrOne(y);
                    y += 2000;  // two-digit years read as this century
                } else {
                    ok = r.Digits(count, count, y);
                }
                break;
            case 'h':
                ok = twoOrOne(hour12);
                break;
            case 'H':
                ok = twoOrOne(h);
                break;
            case 'm':
                ok = twoOrOne(mi);
                break;
            case 's':
                ok = twoOrOne(s);
                break;
            case 'f':
            case 'F': {
                int fraction = 0;
                const std::size_t start = r.at;
                ok = ch == 'f' ? r.Digits(count, count, fraction) : r.Digits(0, count, fraction);
                const int read = static_cast<int>(r.at - start);
                // Brings the digits read to thousandths: "5" becomes 500, "1234567" is cut to 123.
                for (int k = read; k < 3; ++k) fraction *= 10;
                for (int k = 3; k < read; ++k) fraction /= 10;
                ms = fraction;
                break;
            }
            case 't': {
                const auto& inv = Culture::Invariant();
                const std::string_view rest = text.substr(r.at);
                const std::string am = n == 1 ? inv.AmDesignator().substr(0, 1) : inv.AmDesignator();
                const std::string pmText = n == 1 ? inv.PmDesignator().substr(0, 1) : inv.PmDesignator();
                // Just the text is raised to capitals, the invariant marks already being so; "pm"
                // and "PM" both pass.
                if (ToUpper(rest.substr(0, am.size())) == am) {
                    pm = 0;
                    r.at += am.size();
                } else if (ToUpper(rest.substr(0, pmText.size())) == pmText) {
                    pm = 1;
                    r.at += pmText.size();
                } else {
                    ok = false;
                }
                break;
            }
            case '\'':
            case '"': {
                std::size_t j = i + 1;
                std::string literal;
                while (j < p.size() && p[j] != ch) {
                    if (p[j] == '\\' && j + 1 < p.size()) ++j;
                    literal += p[j++];
                }
                ok = r.Literal(literal);
                i = (j < p.size() ? j + 1 : j);
                if (!ok) return std::nullopt;
                // i already stands behind the closing quote, so the step by n at the end must be
                // skipped.
                continue;
            }
            case '\\':
                ok = i + 1 < p.size() && r.Literal(p.substr(i + 1, 1));
                i += 2;
                if (!ok) return std::nullopt;
                continue;
            case '%':
                ++i;
                continue;
            default:
                ok = r.Literal(p.substr(i, 1));
                ++i;
                if (!ok) return std::nullopt;
                continue;
        }
        if (!ok) return std::nullopt;
        i += n;
    }
    // Text left over after the pattern is a failure, even a space.
    if (r.at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        // 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15; without a mark the hour counts as
        // morning. A 12-hour value replaces one read by H.
        h = hour12 % 12 + (pm == 1 ? 12 : 0);
    } else if (pm == 1 && h < 12) {
        h += 12;
    }
    // The digits of 31 February read well enough; it is MakeDate that turns them down, with
    // nullopt.
    return MakeDate(y, mo, d, h, mi, s, ms);
}

}  // namespace engine::text

#pragma once
// A calendar date and time of day with no time zone: the program's local time, broken down. Formatting
// follows .NET's custom date patterns ("HHmmssyyyyMMdd", "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd", "MMMM"...);
// parsing is culture-free.

#include "platform/text/Culture.h"

#include <compare>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

struct DateTime {
    int year{1};
    int month{1};
    int day{1};
    int hour{0};
    int minute{0};
    int second{0};
    int millisecond{0};

    // 0001-01-01 00:00:00, the value of a date that could not be read.
    static DateTime MinValue() { return {}; }
    // Empty optional when a field is out of range (year 1..9999, a day the month does not have...).
    static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                        int millisecond = 0);
    static DateTime FromTm(const std::tm& tm);
    std::tm ToTm() const;

    bool IsValid() const;
    int DayOfWeek() const;  // 0 = Sunday
    static int DaysInMonth(int year, int month);

    // Calendar arithmetic as .NET does it: AddMonths keeps the day, or the month's last day when the
    // target month is shorter. Results are clamped to years 1..9999.
    DateTime AddDays(long long days) const;
    DateTime AddSeconds(long long seconds) const;
    DateTime AddMonths(int months) const;
    DateTime Date() const { return {year, month, day}; }

    // Custom pattern letters: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss, f.. F..,
    // t tt, g; ':' and '/' are the culture's separators; 'quoted', "quoted" and \x are literal. A single
    // letter is a standard pattern: d D t T g G s u o. An unknown single letter writes nothing.
    std::string ToString(std::string_view pattern, const Culture& culture = Culture::Invariant()) const;

    // The whole text must match the pattern: "dd" two digits, "d" one or two, "yyyy" four, month names
    // of either culture in any case. Empty optional when it does not match or names an impossible date.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);
    // The forms a server sends: "yyyy-MM-dd", optionally followed by " " or "T", "HH:mm", ":ss",
    // ".fff" (any count of digits) and "Z"; "/" may stand for "-"; single-digit fields are accepted.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace engine::text

#pragma once
// Dates and times of day as the program keeps them (engine::DateTime, the local time broken down, no
// time zone): .NET custom date patterns ("HHmmssyyyyMMdd", "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd", "MMMM"...),
// parsing and the calendar arithmetic the screens need. Every DateTime these functions
// return has its dayOfWeek filled in.

#include "platform/engine/LocalTime.h"
#include "platform/text/Culture.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

// 0001-01-01 00:00:00, the value of a date that could not be read.
DateTime MinDate();
DateTime MaxDate();  // 9999-12-31 23:59:59.999
// Empty optional when a field is out of range (year 1..9999, a day the month does not have...).
std::optional<DateTime> MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                 int millisecond = 0);
bool IsValidDate(const DateTime& t);
int DaysInMonth(int year, int month);
int DayOfWeek(const DateTime& t);  // 0 = Sunday, from the date itself
// Negative, zero or positive as a is before, equal to or after b (dayOfWeek is not compared).
int CompareDates(const DateTime& a, const DateTime& b);
DateTime DatePart(const DateTime& t);  // midnight of the same day

// Calendar arithmetic as .NET does it: AddMonths keeps the day, or the month's last day when the target
// month is shorter. Results are clamped to MinDate()..MaxDate().
DateTime AddDays(const DateTime& t, long long days);
DateTime AddWholeSeconds(const DateTime& t, long long seconds);
DateTime AddMonths(const DateTime& t, int months);

// Custom pattern letters: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss, f.. F..,
// t tt, g; ':' and '/' are the culture's separators; 'quoted', "quoted" and \x are literal. A single
// letter is a standard pattern: d D f F t T g G m M y Y s u o r. An unknown single letter writes nothing.
std::string FormatDate(const DateTime& t, std::string_view pattern, const Culture& culture = Culture::Invariant());

// The whole text must match the pattern: "dd" two digits, "d" one or two, "yyyy" four, month names of
// either culture in any case. Empty optional when it does not match or names an impossible date.
std::optional<DateTime> ParseDateExact(std::string_view text, std::string_view pattern);
// A date and time as the general reader of the culture in use reads it (DateParse.cpp lists the forms):
// "yyyy-MM-dd[ HH:mm:ss]" and ISO 8601 in every culture; "05/03/2026" is 3 May in the invariant culture
// and 5 March in "es-ES"; month names; a time alone is today. A text with "Z", "GMT" or an offset is
// turned into this machine's local time. Empty optional when the text is not a date.
std::optional<DateTime> ParseDate(std::string_view text, const Culture& culture = Culture::Current());

}  // namespace engine::text

/*
 * Checks how dates are written, read and shifted, by comparing results with literal texts or with
 * values built by D. Most tests are tables that push one pattern or text per row through
 * FormatDate, ParseDateExact or ParseDate. The current culture, the TZ variable and the LocalTime
 * clock are shared by the whole process, so a test that changes one puts it back before it ends.
 * Those tests use EXPECT rather than ASSERT, so a failed check still reaches the restoring lines.
 */
#include "platform/text/DateFormat.h"
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine::text {
namespace {

// The day, 18, cannot be a month, so swapping the two shows up at once, and the minute and second
// need a leading zero in two-digit fields.
const DateTime kJune18 = *MakeDate(2024, 6, 18, 14, 5, 9);

// The result of MakeDate is dereferenced unchecked, so the parts must form a real date. Omitted
// time parts are zero, which makes D(2024, 6, 18) midnight.
DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return *MakeDate(y, mo, d, h, mi, s, ms);
}

TEST(DateFormat, FormatsThePatternsTheScreensUse) {
    struct Case {
        const char* pattern;
        const Culture* culture;
        const char* expected;
    };
    // A letter alone selects a whole standard format, while "%" makes it a custom field: "d" gives
    // 18/06/2024 in Spanish but "%d" gives just 18. Quotes and the backslash keep letters literal,
    // so "'HH' \\y HH" yields "HH y 14".
    const Case cases[] = {
        {"HHmmssyyyyMMdd", &Culture::Invariant(), "14050920240618"},
        {"dd/MM/yyyy HH:mm:ss", &Culture::Invariant(), "18/06/2024 14:05:09"},
        {"yyyy-MM-dd HH:mm:ss", &Culture::Invariant(), "2024-06-18 14:05:09"},
        {"yyyy-MM-dd HH-mm-ss", &Culture::Invariant(), "2024-06-18 14-05-09"},
        {"dd-MM-yyyy", &Culture::Invariant(), "18-06-2024"},
        {"HH:mm", &Culture::Invariant(), "14:05"},
        {"MMMM yyyy", &Culture::SpanishSpain(), "junio 2024"},
        {"dddd d 'de' MMMM", &Culture::SpanishSpain(), "martes 18 de junio"},
        {"MMM", &Culture::Invariant(), "Jun"},
        {"h:mm tt", &Culture::Invariant(), "2:05 PM"},
        {"yy M d", &Culture::Invariant(), "24 6 18"},
        {"'HH' \\y HH", &Culture::Invariant(), "HH y 14"},
        {"d", &Culture::SpanishSpain(), "18/06/2024"},
        {"Y", &Culture::SpanishSpain(), "junio de 2024"},
        {"%d", &Culture::Invariant(), "18"},
        // Spanish abbreviations keep their full stop; the designators and the era are the runtime's.
        {"ddd d MMM", &Culture::SpanishSpain(), "mar. 18 jun."},
        {"h:mm tt", &Culture::SpanishSpain(), "2:05 p. m."},
        {"g yyyy", &Culture::SpanishSpain(), "A.D. 2024"},
        {"f", &Culture::SpanishSpain(), "martes, 18 de junio de 2024 14:05"},
        {"F", &Culture::Invariant(), "Tuesday, 18 June 2024 14:05:09"},
        {"r", &Culture::SpanishSpain(), "Tue, 18 Jun 2024 14:05:09 GMT"},  // always the invariant names
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDate(kJune18, c.pattern, *c.culture), c.expected) << c.pattern;
}

TEST(DateFormat, SpanishMonthTable) {
    const char* expected[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                              "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    // Months count from 1 and the table from 0.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(ToUpper(Culture::SpanishSpain().MonthName(m)), expected[m - 1]);
    // A month outside 1 to 12 gives an empty name instead of failing.
    EXPECT_EQ(Culture::SpanishSpain().MonthName(13), "");
    EXPECT_EQ(Culture::SpanishSpain().MonthName(0), "");
}

TEST(DateFormat, ParseExactIsStrict) {
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<DateTime> expected;
    };
    // "d" and "M" take one digit or two, but "dd" and "MM" insist on two, so 18/6/2024 passes the
    // first pattern and fails the second. No culture is passed: month names match in Spanish or
    // English, in either case. A pattern without a date leaves 1 January of year 1.
    const Case cases[] = {
        {"14050920240618", "HHmmssyyyyMMdd", kJune18},
        {"18/06/2024 14:05:09", "dd/MM/yyyy HH:mm:ss", kJune18},
        {"18/6/2024", "d/M/yyyy", D(2024, 6, 18)},
        {"18 JUNIO 2024", "dd MMMM yyyy", D(2024, 6, 18)},
        {"18 june 2024", "dd MMMM yyyy", D(2024, 6, 18)},
        {"07 SEPT. 2024", "dd MMM yyyy", D(2024, 9, 7)},  // the longest name of either culture wins
        {"2:05 PM", "h:mm tt", D(1, 1, 1, 14, 5)},
        {"18/6/2024", "dd/MM/yyyy", std::nullopt},
        {"31/02/2024 00:00:00", "dd/MM/yyyy HH:mm:ss", std::nullopt},
        {"18/06/2024 24:00:00", "dd/MM/yyyy HH:mm:ss", std::nullopt},
        {"18/06/2024 14:05:09 ", "dd/MM/yyyy HH:mm:ss", std::nullopt},
        {"", "dd/MM/yyyy", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateExact(c.text, c.pattern), c.expected) << c.text;
}

TEST(DateFormat, ParsesTheServersForms) {
    const Culture& invariant = Culture::Invariant();
    EXPECT_EQ(ParseDate("2024-06-18 14:05:09", invariant), kJune18);
    EXPECT_EQ(ParseDate("2024-06-18", invariant), D(2024, 6, 18));
    EXPECT_EQ(ParseDate("2024/6/8 9:05", invariant), D(2024, 6, 8, 9, 5));
    // An hour without minutes is not a time, and one stray character at the end rejects the whole
    // text.
    for (const char* bad : {"", "hoy", "2024-13-01", "2024-02-30", "2024-06-18 14", "2024-06-18 14:05:09x"})
        EXPECT_FALSE(ParseDate(bad, invariant)) << bad;
}

// A day and a month written as numbers are read in the culture's order; the year-first form is the
// same in both. The culture in use decides when none is given.
TEST(DateFormat, NumericDatesFollowTheCultureInUse) {
    struct Case {
        const char* text;
        std::optional<DateTime> invariant, spanish;
    };
    // The invariant culture reads month first, so 05/03/2026 is 3 May there and 5 March in
    // Spanish. An impossible month is not retried in the other order: 13/03/2026 simply fails. The
    // cutoff for two-digit years lies between 26, read as 2026, and 30, read as 1930.
    const Case cases[] = {
        {"05/03/2026", D(2026, 5, 3), D(2026, 3, 5)},
        {"13/03/2026", std::nullopt, D(2026, 3, 13)},
        {"03/13/2026", D(2026, 3, 13), std::nullopt},
        {"31/01/2024 14:05:09", std::nullopt, D(2024, 1, 31, 14, 5, 9)},
        {"05/03/26", D(2026, 5, 3), D(2026, 3, 5)},
        {"5/3/30", D(1930, 5, 3), D(1930, 3, 5)},
        {"2026-03-05", D(2026, 3, 5), D(2026, 3, 5)},
        {"5 de marzo de 2026", std::nullopt, D(2026, 3, 5)},
        {"March 5, 2026 2:05 PM", D(2026, 3, 5, 14, 5), D(2026, 3, 5, 14, 5)},
        {"Fri, 05 Mar 2026", std::nullopt, std::nullopt},  // 5 March 2026 is a Thursday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDate(c.text, Culture::Invariant()), c.invariant) << c.text;
        EXPECT_EQ(ParseDate(c.text, Culture::SpanishSpain()), c.spanish) << c.text;
    }
    const Culture& before = Culture::Current();
    // The invariant culture comes twice so that switching back is covered too. The two cultures
    // read this text differently, so a culture left over from the previous round would fail.
    for (const Culture* culture : {&Culture::Invariant(), &Culture::SpanishSpain(), &Culture::Invariant()}) {
        Culture::SetCurrent(*culture);
        EXPECT_EQ(ParseDate("05/03/2026"), ParseDate("05/03/2026", *culture)) << culture->Name();
    }
    Culture::SetCurrent(before);
}

// A zoned text names a moment; it is read as that moment in the machine's local time.
TEST(DateFormat, ZonedTextsBecomeLocalTime) {
    const char* before = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards that
    // pointer is only tested for null.
    const std::string saved = before ? before : "";
    // POSIX offsets count westward, hence the plus sign for a zone behind UTC.
    setenv("TZ", "UTC+3", 1);  // three hours behind UTC all year
    tzset();
    EXPECT_EQ(ParseDate("2024-06-18T14:05:09.250Z"), D(2024, 6, 18, 11, 5, 9, 250));
    EXPECT_EQ(ParseDate("2024-06-18 14:05:09 GMT"), D(2024, 6, 18, 11, 5, 9));
    // 14:05 at +02:00 is 12:05 UTC, which is 09:05 local.
    EXPECT_EQ(ParseDate("2024-06-18T14:05:09+02:00"), D(2024, 6, 18, 9, 5, 9));
    // The shift carries through the date: 01:30 less three hours lands on the previous day, month
    // and year.
    EXPECT_EQ(ParseDate("2024-01-01T01:30:00Z"), D(2023, 12, 31, 22, 30));
    EXPECT_EQ(ParseDate("2024-06-18T14:05:09-03:00"), kJune18);
    // A variable that was unset is removed again, since an empty TZ does not mean the same as
    // none.
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

// No year is this year; no date is today.
TEST(DateFormat, MissingPartsComeFromToday) {
    // Pins today to 4 January 2027, so the filled-in parts are predictable.
    LocalTime::SetNow(D(2027, 1, 4, 10, 0, 0));
    EXPECT_EQ(ParseDate("05/03", Culture::SpanishSpain()), D(2027, 3, 5));
    EXPECT_EQ(ParseDate("14:05", Culture::Invariant()), D(2027, 1, 4, 14, 5));
    // A missing day becomes the 1st, not today's 4th.
    EXPECT_EQ(ParseDate("2026-03", Culture::Invariant()), D(2026, 3, 1));
    LocalTime::UseSystemTime();
}

TEST(DateFormat, CalendarArithmetic) {
    EXPECT_EQ(AddDays(kJune18, 7), D(2024, 6, 25, 14, 5, 9));
    EXPECT_EQ(AddDays(D(2024, 12, 31, 23, 0, 0), 1), D(2025, 1, 1, 23, 0, 0));
    // A day the target month lacks is cut to its last one: 31 January plus a month is 29 February
    // in a leap year.
    EXPECT_EQ(AddMonths(D(2024, 1, 31), 1), D(2024, 2, 29));
    EXPECT_EQ(AddMonths(D(2024, 3, 15), -3), D(2023, 12, 15));
    // At either end of the range the arithmetic stays at the limit instead of wrapping or failing.
    EXPECT_EQ(AddMonths(MinDate(), -1), MinDate());
    EXPECT_EQ(AddDays(MinDate(), -1), MinDate());
    EXPECT_EQ(AddDays(MaxDate(), 1), MaxDate());
    EXPECT_EQ(kJune18.dayOfWeek, 2);  // a Tuesday
    EXPECT_EQ(DatePart(kJune18), D(2024, 6, 18));
    // Only the sign of an unequal comparison is relied on.
    EXPECT_LT(CompareDates(kJune18, AddWholeSeconds(kJune18, 1)), 0);
    EXPECT_EQ(CompareDates(kJune18, kJune18), 0);
}

}  // namespace
}  // namespace engine::text

#pragma once
// Local date and time, injectable. By default the system's local time; a test sets a starting
// moment, after which the local time moves with the runtime's unscaled time.

#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year{1970};
    int month{1};  // 1..12
    int day{1};    // 1..31
    int hour{0};
    int minute{0};
    int second{0};
    int millisecond{0};
    int dayOfWeek{4};  // 0 Sunday .. 6 Saturday

    // Seconds since 1970-01-01 00:00 of the same (local) calendar; and back.
    std::int64_t ToEpochSeconds() const;
    static DateTime FromEpochMilliseconds(std::int64_t ms);
    DateTime AddSeconds(double seconds) const;
    std::string ToString() const;  // "YYYY-MM-DD HH:MM:SS"
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (shared calendar arithmetic).
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

class LocalTime {
public:
    static DateTime Now();
    // From now on Now() is `start` plus the unscaled time elapsed since this call.
    static void SetNow(const DateTime& start);
    static void UseSystemTime();
};

}  // namespace engine

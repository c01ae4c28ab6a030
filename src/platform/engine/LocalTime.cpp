/*
 * Converts between calendar dates and day or millisecond counts, and tells the local time from the
 * system clock or from a settable start. SetNow stores a start and the runtime's unscaled
 * microseconds at that moment; Now then adds the time elapsed since, going through the epoch
 * conversions so that seconds carry over into minutes, days and years. The two day-count functions
 * are inverses and do the calendar work for the rest.
 */
#include "platform/engine/LocalTime.h"

#include "platform/engine/RuntimeImpl.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

struct State {
    bool fixed{false};
    DateTime start{};
    std::int64_t startUnscaledUs{0};
};

State& S() {
    static State state;
    return state;
}

std::int64_t RuntimeUnscaledUs() {
    Runtime::Impl* m = CurrentImpl();
    return m ? m->unscaledUs : 0;
}

}  // namespace

// H. Hinnant's algorithms.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so the leap day falls last and January and February belong to
    // the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 is 719468, which the final offset brings to 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

std::int64_t DateTime::ToEpochSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromEpochMilliseconds(std::int64_t ms) {
    // Rounds down, also before 1970, so that rest is never negative: -1 ms gives day -1 and rest
    // 86399999, which reads 23:59:59.999.
    std::int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    std::int64_t rest = ms - days * 86400000;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    // The added 11 is 4 plus 7, which keeps the sum positive when days is negative: day -1 gives
    // 10 % 7 = 3, a Wednesday.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    std::int64_t ms = ToEpochSeconds() * 1000 + millisecond + static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    return FromEpochMilliseconds(ms);
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

DateTime LocalTime::Now() {
    if (S().fixed) {
        double elapsed = static_cast<double>(RuntimeUnscaledUs() - S().startUnscaledUs) * 1e-6;
        return S().start.AddSeconds(elapsed);
    }
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    d.dayOfWeek = local.tm_wday;
    return d;
}

void LocalTime::SetNow(const DateTime& start) {
    S().fixed = true;
    // The round trip works out dayOfWeek from the date, whatever the caller put there.
    S().start = DateTime::FromEpochMilliseconds(start.ToEpochSeconds() * 1000 + start.millisecond);
    S().startUnscaledUs = RuntimeUnscaledUs();
}

void LocalTime::UseSystemTime() { S() = State{}; }

}  // namespace engine

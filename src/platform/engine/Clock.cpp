/*
 * Supplies steady-clock time in microseconds since construction, and the rounding conversion that
 * the manual clock advances by.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
std::int64_t SteadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : m_originUs(SteadyUs()) {}

std::int64_t RealClock::NowUs() { return SteadyUs() - m_originUs; }

void ManualClock::AdvanceSeconds(double seconds) { m_nowUs += SecondsToUs(seconds); }

std::int64_t SecondsToUs(double seconds) {
    // Positive infinity becomes a quarter of the largest value, which leaves room for adding a
    // time; NaN and negative infinity become 0.
    if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

}  // namespace engine

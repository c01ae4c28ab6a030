/*
 * Answers game code's questions about time from the current runtime's integer microsecond
 * counters, converting to float seconds at the last moment. Each call looks the runtime up afresh;
 * with none, readers return a neutral default and setters do nothing. deltaTime and time switch to
 * the fixed-step values while a fixed step runs.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Clock.h"
#include "platform/engine/RuntimeImpl.h"

#include <algorithm>

namespace engine {
namespace {
// Multiplied as double, since a float holds whole microseconds exactly only up to about 16.8 s.
// The result still coarsens: near 10800 s neighbouring floats are about 1 ms apart.
float Seconds(std::int64_t us) { return static_cast<float>(static_cast<double>(us) * 1e-6); }
}  // namespace

float Time::deltaTime() {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return 0;
    return m->inFixedStep ? Seconds(m->fixedDeltaUs) : Seconds(m->deltaUs);
}

float Time::unscaledDeltaTime() {
    Runtime::Impl* m = CurrentImpl();
    return m ? Seconds(m->unscaledDeltaUs) : 0;
}

float Time::time() {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return 0;
    return m->inFixedStep ? Seconds(m->fixedTimeUs) : Seconds(m->timeUs);
}

float Time::unscaledTime() {
    Runtime::Impl* m = CurrentImpl();
    return m ? Seconds(m->unscaledUs) : 0;
}

float Time::realtimeSinceStartup() {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return 0;
    // Subtracted as integers first, so a large clock reading costs no precision.
    return Seconds(m->runtime.clock().NowUs() - m->originUs);
}

float Time::fixedDeltaTime() {
    Runtime::Impl* m = CurrentImpl();
    return m ? Seconds(m->fixedDeltaUs) : 0.02f;
}

void Time::SetFixedDeltaTime(float seconds) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    // At least 1000 us, so a zero or negative request still leaves a positive tick.
    m->fixedDeltaUs = std::max<std::int64_t>(1000, SecondsToUs(seconds));
}

float Time::fixedTime() {
    Runtime::Impl* m = CurrentImpl();
    return m ? Seconds(m->fixedTimeUs) : 0;
}

float Time::timeScale() {
    Runtime::Impl* m = CurrentImpl();
    return m ? static_cast<float>(m->timeScale) : 1.0f;
}

void Time::SetTimeScale(float scale) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    // NaN fails the comparison too and becomes 0.
    m->timeScale = scale > 0 ? scale : 0.0;
}

std::int64_t Time::frameCount() {
    Runtime::Impl* m = CurrentImpl();
    return m ? m->frame : 0;
}

// Unlike time(), this does not switch to the fixed-step time inside a fixed step.
std::int64_t Time::timeUs() {
    Runtime::Impl* m = CurrentImpl();
    return m ? m->timeUs : 0;
}

std::int64_t Time::unscaledTimeUs() {
    Runtime::Impl* m = CurrentImpl();
    return m ? m->unscaledUs : 0;
}

std::int64_t Time::deltaTimeUs() {
    Runtime::Impl* m = CurrentImpl();
    return m ? m->deltaUs : 0;
}

}  // namespace engine

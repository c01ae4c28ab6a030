/*
 * Plays back a list of timed statuses: Start notes the clock and Status picks the step that is due
 * by the elapsed time. Nothing advances by itself, so each query works the status out anew.
 */
#include "platform/device/ScriptedLocation.h"

#include "platform/engine/Time.h"

#include <algorithm>

namespace engine::device {

ScriptedLocation::ScriptedLocation(bool enabledByUser, std::vector<Step> steps, LocationReading reading,
                                   std::function<double()> clock)
    : m_enabled(enabledByUser), m_steps(std::move(steps)), m_reading(reading), m_clock(std::move(clock)) {
    if (!m_clock) m_clock = [] { return static_cast<double>(engine::Time::timeUs()) / 1e6; };
    // The sort is stable, so of two steps with equal times the one given later wins.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.afterSeconds < b.afterSeconds; });
}

void ScriptedLocation::Start(float desiredAccuracyMeters, float updateDistanceMeters) {
    m_started = true;
    m_startedAt = m_clock();
    ++m_starts;
    m_desiredAccuracy = desiredAccuracyMeters;
    m_updateDistance = updateDistanceMeters;
}

void ScriptedLocation::Stop() {
    m_started = false;
    ++m_stops;
}

LocationStatus ScriptedLocation::Status() const {
    if (!m_started) return LocationStatus::Stopped;
    const double elapsed = m_clock() - m_startedAt;
    // Started and nothing due yet: the service is still starting.
    LocationStatus status = LocationStatus::Initializing;
    // The last step due wins: with steps at 1 and 3 seconds, 2 seconds gives the first and 3 the
    // second.
    for (const Step& step : m_steps)
        if (step.afterSeconds <= elapsed) status = step.status;
    return status;
}

}  // namespace engine::device

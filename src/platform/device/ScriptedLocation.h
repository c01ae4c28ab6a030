#pragma once
// A location service for tests: after Start() the status follows a script of steps, each taking effect
// a number of seconds after the start, on a clock the test controls (the game clock by default).

#include "platform/device/LocationService.h"

#include <functional>
#include <vector>

namespace engine::device {

class ScriptedLocation : public LocationService {
public:
    struct Step {
        double afterSeconds{0};
        LocationStatus status{LocationStatus::Running};
    };

    // `clock` gives seconds; by default the game's scaled time (engine::Time).
    ScriptedLocation(bool enabledByUser, std::vector<Step> steps, LocationReading reading,
                     std::function<double()> clock = {});

    bool IsEnabledByUser() const override { return m_enabled; }
    void Start(float desiredAccuracyMeters, float updateDistanceMeters) override;
    void Stop() override;
    LocationStatus Status() const override;
    LocationReading LastReading() const override { return m_reading; }

    int StartCount() const { return m_starts; }
    int StopCount() const { return m_stops; }
    float LastDesiredAccuracy() const { return m_desiredAccuracy; }
    float LastUpdateDistance() const { return m_updateDistance; }

private:
    bool m_enabled{true};
    std::vector<Step> m_steps;
    LocationReading m_reading;
    std::function<double()> m_clock;
    bool m_started{false};
    double m_startedAt{0};
    int m_starts{0};
    int m_stops{0};
    float m_desiredAccuracy{0};
    float m_updateDistance{0};
};

}  // namespace engine::device
